#include "hub/form_body.h"

#include <gtest/gtest.h>

using nlohmann::json;
using zelu::hub::decode_form;

struct FormCase {
    const char* body;
    const char* decoded;  // JSON, or nullptr when the body must be refused
};

class FormBody : public testing::TestWithParam<FormCase> {};

TEST_P(FormBody, DecodesOrRefuses) {
    const auto decoded = decode_form(GetParam().body);
    if (!GetParam().decoded) {
        EXPECT_FALSE(decoded.has_value()) << GetParam().body << " gave " << decoded->dump();
        return;
    }
    ASSERT_TRUE(decoded.has_value()) << GetParam().body;
    EXPECT_EQ(*decoded, json::parse(GetParam().decoded));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormBody,
    testing::Values(FormCase{"", "{}"},
                    FormCase{"_key=5&career=&quiz_count", R"({"_key":"5","career":"","quiz_count":""})"},
                    FormCase{"user%5Bx%5D=1", R"({"user[x]":"1"})"},  // encoded brackets are part of the name
                    FormCase{"user[name]=Ama+K%C3%A9&user[school][0][school_id]=12",
                             R"({"user":{"name":"Ama Ké","school":[{"school_id":"12"}]}})"},
                    FormCase{"quiz[0][subject]=Maths&quiz[0][report][correct][]=3&quiz[0][report][correct][]=7&"
                             "quiz[1][subject]=English&quiz[0][report][wrong][0][qn_id]=9",
                             R"({"quiz":[{"subject":"Maths","report":{"correct":["3","7"],"wrong":[{"qn_id":"9"}]}},
                             {"subject":"English"}]})"},
                    // A record element that had no fields of its own was left out: the list closes up.
                    FormCase{"l[0][a]=1&l[2][a]=2", R"({"l":[{"a":"1"},{"a":"2"}]})"},
                    FormCase{"a=%3D%26%2B&&b=x%20y", R"({"a":"=&+","b":"x y"})"},
                    FormCase{"t[]=a%5B%5D", R"({"t":["a[]"]})"}, FormCase{"a=%zz", nullptr}, FormCase{"a=%4", nullptr},
                    FormCase{"a%=1", nullptr}, FormCase{"a[b=1", nullptr}, FormCase{"a]=1", nullptr},
                    FormCase{"a[b]c=1", nullptr}, FormCase{"[a]=1", nullptr}, FormCase{"=1", nullptr},
                    FormCase{"a[[b]]=1", nullptr}, FormCase{"a=1&a[b]=2", nullptr},  // a text and a record
                    FormCase{"a[b]=1&a[]=2", nullptr},                               // a record and a list
                    FormCase{"a[0]=x&a[1]=y", R"({"a":["x","y"]})"},
                    FormCase{"a[][b]=1", nullptr},  // an appended element is a text
                    FormCase{"a=1&a=2", nullptr},   // one name, two texts
                    FormCase{"a[1][2][3][4][5][6][7][8][9][10][11][12][13][14][15][16]=x", nullptr}));
