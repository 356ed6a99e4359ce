// woofsy-cli breeds and compare on the shipped breed table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRunner.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

class BreedsCommand : public ::testing::Test {
 protected:
  TemporaryHome home;
};

TEST_F(BreedsCommand, ListsAll118BreedsWithOriginAndSize) {
  auto run = runCli({"breeds", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<nlohmann::json> list;
  // The output is one JSON object per line and not one array, so the lines are parsed one by one.
  // A line that is not JSON would throw and fail the test.
  for (const auto& line : run.lines()) list.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(list.size(), 118u);
  auto bernese = std::find_if(list.begin(), list.end(),
                              [](const auto& breed) { return breed["identifier"] == "bernese_mountain_dog"; });
  ASSERT_NE(bernese, list.end());
  EXPECT_EQ((*bernese)["name"], "Bernese Mountain Dog");
  EXPECT_EQ((*bernese)["origin"], "Switzerland");
  EXPECT_EQ((*bernese)["size"], "Large");
  // An unknown option ends with status 2, as does a missing argument; a breed that cannot be found
  // ends with 1.
  EXPECT_EQ(runCli({"breeds", "--yaml"}).status, 2);
}

TEST_F(BreedsCommand, ComparesTwoBreedsByLabelOrName) {
  // The first breed is given by its identifier and the second by its name in lower case with a
  // space. Both must lead to the same kind of entry.
  auto run = runCli({"compare", "bernese_mountain_dog", "saint bernard", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto out = nlohmann::json::parse(run.out);
  EXPECT_EQ(out["second"]["identifier"], "saint_bernard");
  ASSERT_EQ(out["lines"].size(), 7u);
  EXPECT_EQ(out["lines"][1]["caption"], "Height");
  EXPECT_TRUE(out["lines"][1]["differs"]);
  // The larger side is named by its place among the arguments, not by the breed.
  EXPECT_EQ(out["lines"][1]["larger"], "second");
  EXPECT_EQ(out["lines"][5]["note"], "Both from Switzerland");
  EXPECT_FALSE(out["lines"][5]["differs"]);

  auto text = runCli({"compare", "Pug", "pug"});
  EXPECT_EQ(text.status, 0);
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // output begins with the heading.
  EXPECT_EQ(text.out.rfind("Pug vs Pug\n", 0), 0u) << text.out;
  // The text output marks a differing line with "* ", so none may appear anywhere here.
  EXPECT_EQ(text.out.find("* "), std::string::npos) << "a breed differs from itself nowhere";

  auto unknown = runCli({"compare", "pug", "harrier"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no such breed: harrier"), std::string::npos);
  EXPECT_EQ(runCli({"compare", "pug"}).status, 2);
}

}  // namespace
