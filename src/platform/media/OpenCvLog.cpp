/*
 * Mutes OpenCV's logger unless the environment variable exists, even with an empty value.
 */
#include "OpenCvLog.h"

#include <cstdlib>
#include <opencv2/core/utils/logger.hpp>

void OpenCvLog::silence() {
  if (!std::getenv("OPENCV_LOG_LEVEL")) cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}
