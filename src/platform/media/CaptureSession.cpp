/*
 * Carries frames from one camera input to the preview layers and video outputs. Changes to inputs,
 * outputs and layers go into a mutex-guarded graph, and rewire() then copies them into the routes
 * that frames follow and swaps the running source if the input changed. Between
 * beginConfiguration() and the matching commit that copy is put off, so a group of changes takes
 * effect together. The source delivers into the graph, which copies the routes under the lock and
 * works on the copy. Sources, too, are started and stopped with the lock released.
 */
#include "CaptureSession.h"

#include <algorithm>
#include <mutex>

#include "CaptureVideoPreviewLayer.h"
#include "DispatchQueue.h"

// Everything the source thread touches lives here, so the source can hold it
// as its sink without holding the session.
class CaptureSession::Graph final : public FrameSink, public std::enable_shared_from_this<Graph> {
 public:
  struct Routes {
    std::vector<std::shared_ptr<CaptureVideoDataOutput>> outputs;
    std::vector<std::weak_ptr<CaptureVideoPreviewLayer>> layers;
  };

  // Configuration, touched on the owner's thread only (guarded all the same,
  // since the source thread reads the routes).
  mutable std::mutex mutex;
  // Open transactions, which may nest: two begins need two commits before anything is rewired.
  int configurationDepth = 0;
  CaptureSessionPreset preset = CaptureSessionPreset::High;
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs;
  std::vector<std::shared_ptr<CaptureVideoDataOutput>> outputs;
  std::vector<std::weak_ptr<CaptureVideoPreviewLayer>> layers;
  bool running = false;
  // The source last started for this session; it stays set when the source ends by itself and is
  // cleared by stopRunning().
  std::shared_ptr<FrameSource> activeSource;
  Routes routes;  // what frames follow: the graph as last committed
  StopHandler stopHandler;

  void sourceDidOutput(const SampleBuffer& sample) override {
    Routes current;
    {
      std::lock_guard lock(mutex);
      // Drops a frame that arrives after stopRunning() has cleared the flag but before the source
      // has stopped.
      if (!running) return;
      // Copied so that layers and outputs work unlocked; a frame under way may therefore still
      // reach an output that is being removed.
      current = routes;
    }
    for (auto& weakLayer : current.layers) {
      if (auto layer = weakLayer.lock()) layer->display(sample.imageBuffer());
    }
    for (auto& output : current.outputs) output->deliver(sample);
  }

  bool waitUntilReadyForMoreFrames(std::chrono::milliseconds timeout) override {
    std::vector<std::shared_ptr<CaptureVideoDataOutput>> outputs;
    {
      std::lock_guard lock(mutex);
      outputs = routes.outputs;
    }
    // With no outputs the answer is true at once; otherwise one output still busy after the
    // time-out makes it false.
    for (auto& output : outputs) {
      if (!output->waitUntilIdle(timeout)) return false;
    }
    return true;
  }

  void sourceDidEnd(std::optional<std::string> error) override {
    StopHandler handler;
    {
      std::lock_guard lock(mutex);
      // After stopRunning() the flag is down, so a stop asked for by the owner does not reach the
      // stop handler.
      if (!running) return;
      running = false;
      handler = stopHandler;
    }
    if (handler) DispatchQueue::main()->async([handler, error] { handler(error); });
  }

  std::shared_ptr<CaptureDeviceInput> videoInput() const { return inputs.empty() ? nullptr : inputs.front(); }
};

std::shared_ptr<CaptureSession> CaptureSession::create() { return std::make_shared<CaptureSession>(); }

CaptureSession::CaptureSession() : graph_(std::make_shared<Graph>()) {}

CaptureSession::~CaptureSession() { stopRunning(); }

void CaptureSession::beginConfiguration() {
  std::lock_guard lock(graph_->mutex);
  ++graph_->configurationDepth;
}

void CaptureSession::commitConfiguration() {
  {
    std::lock_guard lock(graph_->mutex);
    if (graph_->configurationDepth == 0) return;
    if (--graph_->configurationDepth > 0) return;
  }
  rewire();
}

bool CaptureSession::isConfiguring() const {
  std::lock_guard lock(graph_->mutex);
  return graph_->configurationDepth > 0;
}

CaptureSessionPreset CaptureSession::sessionPreset() const {
  std::lock_guard lock(graph_->mutex);
  return graph_->preset;
}

bool CaptureSession::canSetSessionPreset(CaptureSessionPreset) const { return true; }

void CaptureSession::setSessionPreset(CaptureSessionPreset preset) {
  std::lock_guard lock(graph_->mutex);
  graph_->preset = preset;
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
  std::lock_guard lock(graph_->mutex);
  return input && input->source() && graph_->inputs.empty();
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  // canAddInput() takes the mutex itself, so it has to come before the lock below.
  if (!canAddInput(input)) return;
  {
    std::lock_guard lock(graph_->mutex);
    graph_->inputs.push_back(input);
    // Outputs and layers added before the camera get their connection now; those added later get
    // it when they are added.
    for (auto& output : graph_->outputs) output->setConnection(std::make_shared<CaptureConnection>(MediaType::Video));
    for (auto& weakLayer : graph_->layers) {
      if (auto layer = weakLayer.lock()) layer->setConnection(std::make_shared<CaptureConnection>(MediaType::Video));
    }
  }
  rewire();
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  {
    std::lock_guard lock(graph_->mutex);
    auto at = std::find(graph_->inputs.begin(), graph_->inputs.end(), input);
    if (at == graph_->inputs.end()) return;
    graph_->inputs.erase(at);
    // canAddInput() allows one input at a time, so with it gone no connection has a camera end
    // left.
    for (auto& output : graph_->outputs) output->setConnection(nullptr);
    for (auto& weakLayer : graph_->layers) {
      if (auto layer = weakLayer.lock()) layer->setConnection(nullptr);
    }
  }
  rewire();
}

std::vector<std::shared_ptr<CaptureDeviceInput>> CaptureSession::inputs() const {
  std::lock_guard lock(graph_->mutex);
  return graph_->inputs;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) const {
  if (!output) return false;
  std::lock_guard lock(graph_->mutex);
  // An output already connected belongs to some session, this one or another.
  return std::find(graph_->outputs.begin(), graph_->outputs.end(), output) == graph_->outputs.end() &&
         !output->connection(MediaType::Video);
}

void CaptureSession::addOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) {
  if (!canAddOutput(output)) return;
  {
    std::lock_guard lock(graph_->mutex);
    graph_->outputs.push_back(output);
    if (graph_->videoInput()) output->setConnection(std::make_shared<CaptureConnection>(MediaType::Video));
  }
  rewire();
}

void CaptureSession::removeOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) {
  {
    std::lock_guard lock(graph_->mutex);
    auto at = std::find(graph_->outputs.begin(), graph_->outputs.end(), output);
    if (at == graph_->outputs.end()) return;
    graph_->outputs.erase(at);
    output->setConnection(nullptr);
  }
  rewire();
}

std::vector<std::shared_ptr<CaptureVideoDataOutput>> CaptureSession::outputs() const {
  std::lock_guard lock(graph_->mutex);
  return graph_->outputs;
}

void CaptureSession::attachPreviewLayer(const std::shared_ptr<CaptureVideoPreviewLayer>& layer) {
  {
    std::lock_guard lock(graph_->mutex);
    // Layers are held weakly, so the entries of destroyed ones are swept out here.
    std::erase_if(graph_->layers, [](const auto& weak) { return weak.expired(); });
    graph_->layers.push_back(layer);
    if (graph_->videoInput()) layer->setConnection(std::make_shared<CaptureConnection>(MediaType::Video));
  }
  rewire();
}

// Brings what frames follow, and which source runs, in line with the
// configuration; postponed while a transaction is open.
void CaptureSession::rewire() {
  std::shared_ptr<FrameSource> toStop;
  std::shared_ptr<FrameSource> toStart;
  {
    std::lock_guard lock(graph_->mutex);
    if (graph_->configurationDepth > 0) return;
    graph_->routes = Graph::Routes{graph_->outputs, graph_->layers};
    if (graph_->running) {
      auto input = graph_->videoInput();
      std::shared_ptr<FrameSource> wanted = input ? input->source() : nullptr;
      // Comparing sources lets a transaction that removes an input and adds the same one back
      // leave the camera running; a different input stops the old source and starts the new one.
      if (wanted != graph_->activeSource) {
        toStop = graph_->activeSource;
        toStart = wanted;
        graph_->activeSource = wanted;
      }
    }
  }
  // Both calls come after the lock is released, because the source thread needs that mutex to
  // finish a delivery. The old source stops before the new one starts.
  if (toStop) toStop->stop();
  if (toStart) toStart->start(graph_);
}

void CaptureSession::startRunning() {
  std::shared_ptr<FrameSource> source;
  {
    std::lock_guard lock(graph_->mutex);
    // A start during a transaction is ignored, not remembered: the commit does not start the
    // session.
    if (graph_->running || graph_->configurationDepth > 0) return;
    // Set even without an input; rewire() then starts the camera once one is added.
    graph_->running = true;
    auto input = graph_->videoInput();
    source = input ? input->source() : nullptr;
    graph_->activeSource = source;
  }
  if (source) {
    // A source that ended by itself is still marked started; stopping it first
    // makes the start a real one.
    source->stop();
    source->start(graph_);
  }
}

void CaptureSession::stopRunning() {
  std::shared_ptr<FrameSource> source;
  {
    std::lock_guard lock(graph_->mutex);
    graph_->running = false;
    // Moving the pointer out leaves it null, so a second call, such as the destructor's, finds
    // nothing to stop.
    source = std::move(graph_->activeSource);
  }
  // Outside the lock: the source thread may be waiting for it to deliver a frame.
  if (source) source->stop();
}

bool CaptureSession::isRunning() const {
  std::lock_guard lock(graph_->mutex);
  return graph_->running;
}

void CaptureSession::setStopHandler(StopHandler handler) {
  std::lock_guard lock(graph_->mutex);
  graph_->stopHandler = std::move(handler);
}
