/*
 * Checks the wrappers around the two models from input to output. An input offers its picture
 * under a single feature name, a wrapper loads its model from the resources, and its output
 * answers just as the provider inside it does. A load from a bad path comes back as an error
 * value, whereas a model missing from the resources ends the process, so that case runs in a child
 * process.
 */
#include <gtest/gtest.h>

#include "PupkinsModel.h"
#include "Resnet50.h"

namespace {

TEST(ModelWrappers, InputsOfferExactlyTheFeatureImage) {
  auto picture = PixelBuffer::create(4, 4, PixelFormat::ARGB32);
  Resnet50Input resnetInput(picture);
  PupkinsModelInput breedInput(picture);
  // The casts give both inputs one common pointer type, which the braced list needs, and make the
  // checks go through the interface.
  for (const MLFeatureProvider* input : {static_cast<const MLFeatureProvider*>(&resnetInput),
                                         static_cast<const MLFeatureProvider*>(&breedInput)}) {
    EXPECT_EQ(input->featureNames(), std::set<std::string>{"image"});
    ASSERT_TRUE(input->featureValueForName("image"));
    EXPECT_EQ(input->featureValueForName("image")->imageBufferValue(), picture);
    // Names are matched with their case, and an unknown name gives no value rather than an error.
    EXPECT_FALSE(input->featureValueForName("Image"));
    EXPECT_FALSE(input->featureValueForName("probabilities"));
  }
}

TEST(ModelWrappers, LoadFromTheBundleAndPassTheModelsOutputThrough) {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  auto created = PupkinsModel::create(configuration);
  ASSERT_TRUE(created) << created.error().message;
  const auto& breeds = *created;
  EXPECT_EQ(breeds->model->modelDescription().classLabels.size(), 118u);
  EXPECT_EQ(PupkinsModel::urlOfModelInThisBundle().filename(), "PupkinsModel.mlmodelc");

  auto output = breeds->prediction(PupkinsModelInput(PixelBuffer::create(50, 40, PixelFormat::ARGB32)));
  ASSERT_TRUE(output) << output.error().message;
  EXPECT_EQ(output->featureNames(), output->provider->featureNames());
  EXPECT_EQ(output->featureValueForName("classLabel")->stringValue(),
            output->provider->featureValueForName("classLabel")->stringValue());
}

TEST(ModelWrappers, ALoadErrorIsPassedOn) {
  auto created = Resnet50::create("/nonexistent/Resnet50.mlmodelc", MLModelConfiguration());
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().kind, Error::Kind::cannotOpen);
  // The message has to name the file, so that a failed load can be traced to its model.
  EXPECT_NE(created.error().message.find("Resnet50.mlmodelc"), std::string::npos) << created.error().message;
}

TEST(ModelWrappersDeathTest, AModelMissingFromTheResourcesStopsTheProgramNamingIt) {
  // In this style the child runs the test binary anew instead of continuing a plain fork, so
  // resource paths this process has already looked up cannot hide the changed variable.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process looks for its resources in an empty folder.
  EXPECT_EXIT(
      {
        setenv("WOOFSY_RESOURCES_DIR", "/nonexistent-woofsy-resources", 1);
        Resnet50::urlOfModelInThisBundle();
      },
      ::testing::ExitedWithCode(1), "missing resource Resnet50\\.mlmodelc");
}

}  // namespace
