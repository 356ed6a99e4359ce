#pragma once

// The photo sets the recognition evaluation reads, made at run time from the
// shared photos into a temporary folder (removed at exit; nothing generated
// is kept): dogs filling the frame (the shared dog photos and perturbed
// copies), dogs in a scene (a dog photo pasted into a shared photo without a
// dog, at a third to a half of the scene's shorter side, at a random place),
// two dogs in a scene (two different dog photos side by side, each 30 to 45 %
// of the scene's width), and photos without a dog (the shared ones and
// perturbed copies).
//
// Every photo belongs to one of two halves by a hash of its source file's
// name: constants are fitted on the development half only, and the check
// half tells whether they generalise. A composite takes its dog and its
// scene from the same half.

#include <filesystem>
#include <string>
#include <vector>

enum class EvaluationSet { frame, scene, twoDogs, other };
enum class Half { development, check };

struct EvaluationPhoto {
  std::filesystem::path file;
  EvaluationSet set = EvaluationSet::frame;
  Half half = Half::development;
  std::string breed;    // the breed label; empty for a dog of unrecorded breed and for no dog
  bool perturbed = false;
  // Where the dog photo lies in a scene, in the composite's pixels.
  int dogX = 0, dogY = 0, dogWidth = 0, dogHeight = 0;
  // The second dog of a two-dog scene, likewise.
  std::string secondBreed;
  int secondX = 0, secondY = 0, secondWidth = 0, secondHeight = 0;
};

const char* nameOf(EvaluationSet set);
const char* nameOf(Half half);
// The half a shared photo belongs to: 64-bit FNV-1a of its file name, odd or even.
Half halfOf(const std::filesystem::path& file);

// Writes every set into `folder` (made if missing) and lists it: the shared
// originals are listed where they lie, the rest written as files.
// `scenesPerDog` composites per dog photo.
std::vector<EvaluationPhoto> makeEvaluationSets(const std::filesystem::path& sharedPhotos,
                                                const std::filesystem::path& folder, int scenesPerDog);
