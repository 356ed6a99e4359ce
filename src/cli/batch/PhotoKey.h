#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a report row names its photo so that a later run finds it again:
// the photo's canonical path (symbolic links and "." / ".." resolved, made
// absolute), written as a file URI that keeps every byte of it. Two names
// that print alike (bytes that are not UTF-8 print as U+FFFD) keep distinct
// keys, and "photos/a.jpg" and "/home/me/photos/a.jpg" share one, so a
// library resumes as one whatever the spelling. Plain functions; photoKey
// reads the file system, the others do not.

// The canonical path of `path` (as given, relative to the working folder);
// for a path that cannot be resolved (it is gone) the absolute path with "."
// and ".." folded. Standard input ("-") keeps "-".
std::string photoKey(const std::string& path);

// "file:///home/me/%FF.jpg": an absolute path as a file URI, every byte that
// is not an unreserved character or one of "/!$&'()*+,;=:@" percent-encoded
// (as GLib writes them). "-" stays "-".
std::string fileUri(std::string_view absolutePath);

// The path a file URI of fileUri() holds, byte for byte; none for anything
// else.
std::optional<std::string> pathOfFileUri(std::string_view uri);
