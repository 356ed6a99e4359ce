#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "NetworkGraph.h"
#include "Result.h"

// Reads an ONNX model into a NetworkGraph. Any thread; no shared state.
//
// A file that is empty, not a protobuf message, cut short, or whose tensors
// hold fewer bytes than their shapes need is `invalidData` with a message
// naming what is wrong; tensors kept in external files are `unsupported`.
// The reader checks the form only: whether the operators can run is for the
// shape folding and the operator mapping to say.
Result<NetworkGraph> readOnnxModel(std::span<const std::uint8_t> bytes);
// A file read again unchanged (the same path, inode, size and modification
// time) as one of the last few read is not parsed again: its graph is a
// copy of the one read before, sharing its constants' bytes.
Result<NetworkGraph> readOnnxFile(const std::filesystem::path& file);
