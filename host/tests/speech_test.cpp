#include "speech_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <limits>
#include <sstream>

namespace zelu {
namespace {

using Arguments = std::vector<std::string>;

TEST(SpeechArguments, VoiceFollowsTheLanguageTagAndOddTagsFallBackToEnglish) {
    struct Case {
        std::string lang;
        std::string voice;
    };
    for (const Case& c : std::vector<Case>{{"fr-FR", "fr-fr"},
                                           {"en-US", "en-us"},
                                           {"en_GB", "en-gb"},
                                           {"fr", "fr"},
                                           {"", "en-us"},
                                           {"-w/tmp/x.wav", "en-us"},
                                           {"fr FR", "en-us"}}) {
        const Arguments arguments = espeak_arguments({"Bonjour", c.lang, std::nullopt}, "/tmp/t.txt");
        EXPECT_EQ(arguments, (Arguments{"espeak-ng", "-v", c.voice, "-a", "100", "-p", "99", "-f", "/tmp/t.txt"}))
            << c.lang;
    }
}

TEST(SpeechArguments, RateOneIsTheNormalSpeedAndStaysWithinTheVoiceRange) {
    struct Case {
        double rate;
        std::string words;  // empty: the voice's own default
    };
    for (const Case& c : std::vector<Case>{{1.0, "175"},
                                           {1.5, "263"},
                                           {0.75, "131"},
                                           {0.1, "80"},
                                           {10.0, "450"},
                                           {0.0, ""},
                                           {-2.0, ""},
                                           {std::numeric_limits<double>::quiet_NaN(), ""}}) {
        const Arguments arguments = espeak_arguments({"Hi", "en-US", c.rate}, "/tmp/t.txt");
        const auto speed = std::find(arguments.begin(), arguments.end(), "-s");
        if (c.words.empty()) {
            EXPECT_EQ(speed, arguments.end()) << c.rate;
        } else {
            ASSERT_NE(speed, arguments.end()) << c.rate;
            EXPECT_EQ(*(speed + 1), c.words) << c.rate;
        }
    }
}

TEST(SpeechArguments, TheTextNeverBecomesAnArgumentAndAWaveFileComesBeforeIt) {
    const Arguments arguments = espeak_arguments({"-w /etc/evil", "en-US", std::nullopt}, "/tmp/t.txt", "/tmp/out.wav");
    EXPECT_EQ(arguments, (Arguments{"espeak-ng", "-v", "en-us", "-a", "100", "-p", "99", "-w", "/tmp/out.wav", "-f",
                                    "/tmp/t.txt"}));
}

TEST(Speech, AMissingVoiceIsSaidOnceOnTheConsole) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    std::ostringstream console;
    auto* const kept = std::cerr.rdbuf(console.rdbuf());
    {
        Speech speech;
        speech.speak({"one", "fr-FR", std::nullopt});
        speech.speak({"two", "fr-FR", std::nullopt});
    }
    std::cerr.rdbuf(kept);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(console.str(),
              "read-aloud: the desktop voice espeak-ng is not installed (install the espeak-ng package); texts the "
              "web view cannot speak stay silent\n");
}

}  // namespace
}  // namespace zelu
