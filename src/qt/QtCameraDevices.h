#pragma once

// Offers the machine's cameras, as Qt Multimedia finds them, to device
// discovery (CaptureDevice::addDeviceProvider): the default camera as the back
// wide-angle camera, the others as external cameras. Frames come through
// QCamera, QMediaCaptureSession and QVideoSink as upright BGRA pixel buffers
// with the camera's presentation times. Call once on the GUI thread at start-up.
void installQtCameras();
