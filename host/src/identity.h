// The application's identity and window, compiled into the host.
#pragma once

namespace zelu::identity {

inline constexpr const char* identifier = "zozarez.zelu.primary";
inline constexpr const char* package_name = "zelu-primary";
inline constexpr const char* version = "0.0.0";

inline constexpr const char* window_label = "main";
inline constexpr const char* window_title = "Zelu Zozarez Rozodav";
inline constexpr double window_width = 400.0;
inline constexpr double window_height = 800.0;
inline constexpr bool window_resizable = false;  // and never full screen (the toolkit default)
inline constexpr int icon_size = 256;            // RGBA, 262,144 bytes

inline constexpr const char* entry_view = "/index.html";

}  // namespace zelu::identity
