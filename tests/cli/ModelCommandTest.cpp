// woofsy-cli model info and model bench on the shipped general model.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "Bundle.h"
#include "CliRunner.h"

namespace {

// Path of the Resnet50 folder in the bundle, passed to the program as its model argument.
std::string shippedModel() { return Bundle::main().requiredURL("Resnet50", "mlmodelc").string(); }

TEST(ModelCommand, InfoNamesTheInputsOutputsLabelsAndTheEngine) {
  auto result = runCli({"model", "info", shippedModel()});
  ASSERT_EQ(result.status, 0) << result.describe();
  // Each entry is a fragment, not a full line. "oneDNN 2." leaves the rest of the version open,
  // and "labels: 1000 (tench," fixes the count and the first label.
  for (const char* line : {"graph input: input 1 x 3 x 224 x 224", "graph output: probabilities 1 x 1000",
                           "labels: 1000 (tench,", "the fast engine lacks: nothing", "engine: onednn (oneDNN 2."}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
  }
  CliOptions openCV;
  // The variable overrides the engine chosen above for the same model, and the output has to name
  // the variable as the reason.
  openCV.environment = {{"WOOFSY_ENGINE", "opencv"}};
  auto forced = runCli({"model", "info", shippedModel()}, openCV);
  EXPECT_NE(forced.out.find("engine: opencv (OpenCV DNN, WOOFSY_ENGINE=opencv)"), std::string::npos) << forced.out;
}

TEST(ModelCommand, BenchPrintsOneLineWithItsTimes) {
  auto result = runCli({"model", "bench", shippedModel(), "--threads", "1"});
  ASSERT_EQ(result.status, 0) << result.describe();
  EXPECT_TRUE(std::regex_match(result.out, std::regex(".*/Resnet50.mlmodelc engine=onednn threads=1 forward "
                                                      "median_wall_ms=[0-9]+\\.[0-9]+ "
                                                      "cpu_ms_per_forward=[0-9]+\\.[0-9]+\n")))
      << result.out;
  auto json = runCli({"model", "bench", shippedModel(), "--json"});
  ASSERT_EQ(json.status, 0) << json.describe();
  auto object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object["folder"], shippedModel());
  EXPECT_EQ(object["threads"], 1);
  EXPECT_GT(object["medianWallMs"].get<double>(), 0) << json.out;
}

TEST(ModelCommand, InfoAsJsonHoldsWhatTheLinesSay) {
  auto result = runCli({"model", "info", "--json", shippedModel()});
  ASSERT_EQ(result.status, 0) << result.describe();
  auto object = nlohmann::json::parse(result.out);
  EXPECT_EQ(object["folder"], shippedModel());
  EXPECT_EQ(object["labels"], 1000);
  EXPECT_EQ(object["firstLabels"][0], "tench");
  EXPECT_EQ(object["graphInput"]["dims"], nlohmann::json({1, 3, 224, 224}));
  EXPECT_EQ(object["graphOutputs"][0]["name"], "probabilities");
  EXPECT_TRUE(object["fastEngineLacks"].is_null());
  EXPECT_EQ(object["engine"], "onednn");
}

TEST(ModelCommand, BadUsageAndMissingFoldersAreToldApart) {
  const std::vector<std::vector<std::string>> cases = {
      {"model"}, {"model", "frobnicate", "x"}, {"model", "info"}, {"model", "bench", "x", "--threads", "0"},
      {"model", "bench", "x", "--threads", "two"}, {"model", "info", "a", "b"}};
  for (const auto& arguments : cases) {
    auto run = runCli(arguments);
    EXPECT_EQ(run.status, 2) << run.describe();
  }
  // A folder is named as it was typed, slashes and all.
  for (const std::string folder : {"/nonexistent/Nothing.mlmodelc", "/tmp", "/tmp/", "."}) {
    auto missing = runCli({"model", "info", folder});
    EXPECT_EQ(missing.status, 1) << missing.describe();
    EXPECT_EQ(missing.err.rfind("woofsy-cli model: " + folder + ": ", 0), 0u) << missing.err;
  }
}

}  // namespace
