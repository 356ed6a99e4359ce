#include <gtest/gtest.h>

#include "LoadableModule.h"

// Video, OpenCV DNN and speech live in modules of their own; a missing one
// must say which and why rather than end the program.
TEST(LoadableModule, AMissingModuleOrSymbolIsNamedInTheError) {
  auto missing = LoadableModule::symbol("woofsy-no-such-module.so", "anything");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, Error::Kind::cannotOpen);
  EXPECT_EQ(missing.error().message,
            "the module woofsy-no-such-module.so is not installed (looked beside the program and in libexec/woofsy)");

  auto lacking = LoadableModule::symbol("woofsy-video.so", "woofsyNoSuchEntryPoint");
  ASSERT_FALSE(lacking);
  EXPECT_EQ(lacking.error().message, "the module woofsy-video.so lacks woofsyNoSuchEntryPoint");

  auto present = LoadableModule::symbol("woofsy-video.so", "woofsyOpenVideoFile");
  ASSERT_TRUE(present) << present.error().message;
  EXPECT_NE(*present, nullptr);
}
