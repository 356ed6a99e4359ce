#pragma once

// OpenCV's own console lines ("[ERROR:0@0.020] global cap.cpp (164) open
// VIDEOIO(CV_IMAGES): raised OpenCV exception") tell, in its words and often
// several times, what the caller then says once in ours. A program with
// users keeps them for whoever asks for them.
namespace OpenCvLog {

// No more of OpenCV's lines, unless OPENCV_LOG_LEVEL asks for them (someone
// debugging). Main thread, before any photo or video is opened.
void silence();

}  // namespace OpenCvLog
