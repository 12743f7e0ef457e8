#include "computer_name.h"

#include <gtest/gtest.h>

TEST(ComputerName, FillsEveryPlaceholderAsOnePathSegment) {
    EXPECT_EQ(zelu::with_computer_name("http://10.0.0.2:8080/ABC/{computer}/api_v3/", "PC-07"),
              "http://10.0.0.2:8080/ABC/PC-07/api_v3/");
    EXPECT_EQ(zelu::with_computer_name("http://h/{computer}/{computer}/", "Salle 2/é"),
              "http://h/Salle%202%2F%C3%A9/Salle%202%2F%C3%A9/");
    EXPECT_EQ(zelu::with_computer_name("https://service.zelu.invalid/", "PC"), "https://service.zelu.invalid/");
}
