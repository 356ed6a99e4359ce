/*
 * Screens a property list's raw bytes and returns a reason to refuse them, or none. The first
 * eight bytes choose the checker: the binary one reads the trailer and then walks the objects
 * reachable from the top one, the other scans the text once for NULs and tag depth. Neither builds
 * a tree of values, and both stop at the first problem. In the binary checker the trailer's fields
 * must pass their tests before walk() runs, because the later reads index the bytes through them.
 */
#include "PlistInput.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::span<const std::uint8_t>;

// Most significant byte first: 01 02 gives 258. Nothing is range-checked here, so the caller must
// have shown that at + size lies inside `bytes`.
std::uint64_t bigEndian(Bytes bytes, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

// The binary format ("bplist00"): objects, an offset table and a 32-byte
// trailer. Every object is visited once; containers are walked without
// recursion, keeping each object's height so shared children cost nothing.
class BinaryPlist {
 public:
  explicit BinaryPlist(Bytes bytes) : bytes_(bytes) {}

  std::optional<std::string> problem() {
    if (bytes_.size() < 8 + 32) return "truncated binary property list";
    const std::size_t trailer = bytes_.size() - 32;
    offsetSize_ = bytes_[trailer + 6];
    refSize_ = bytes_[trailer + 7];
    const std::uint64_t objects = bigEndian(bytes_, trailer + 8, 8);
    const std::uint64_t top = bigEndian(bytes_, trailer + 16, 8);
    const std::uint64_t table = bigEndian(bytes_, trailer + 24, 8);
    // A wider field would not fit the 64-bit result of bigEndian(), and a zero width would divide
    // by zero here or in read().
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return "corrupt binary property list";
    // Dividing the space rather than multiplying `objects` keeps a huge count from overflowing. In
    // a 100-byte file the trailer starts at 68; a table at 60 with 2-byte offsets has room for 4
    // objects.
    if (objects == 0 || top >= objects || table >= trailer || objects > (trailer - table) / offsetSize_) {
      return "corrupt binary property list";
    }
    objectCount_ = objects;
    table_ = table;
    height_.assign(objects, kUnvisited);
    return walk(top);
  }

 private:
  static constexpr std::uint32_t kUnvisited = 0xFFFFFFFF;
  // The object is on the stack now, so meeting it again means a cycle.
  static constexpr std::uint32_t kInProgress = 0xFFFFFFFE;

  struct Object {
    std::uint8_t kind = 0;           // the marker's high nibble
    std::vector<std::uint64_t> refs;  // children of a container
  };

  std::optional<std::uint64_t> offsetOf(std::uint64_t index) const {
    std::uint64_t offset = bigEndian(bytes_, static_cast<std::size_t>(table_ + index * offsetSize_), offsetSize_);
    // An object must start after the 8-byte magic and before the offset table, which lets read()
    // fetch its marker without another check.
    if (offset < 8 || offset >= table_) return std::nullopt;
    return offset;
  }

  // The object's length field: the marker's low nibble, or an integer after it.
  std::optional<std::uint64_t> length(std::uint64_t& at) const {
    // A nibble below 15 is the length itself; 15 announces an integer whose low nibble gives its
    // width as a power of two. Bytes 5F 11 01 2C mean width 2 and length 300, and `at` ends 4
    // bytes on, at the content.
    std::uint64_t length = bytes_[at] & 0x0F;
    ++at;
    if (length != 0x0F) return length;
    if (at >= table_ || (bytes_[at] & 0xF0) != 0x10) return std::nullopt;
    std::size_t size = std::size_t{1} << (bytes_[at] & 0x0F);
    if (size > 8 || at + 1 + size > table_) return std::nullopt;
    length = bigEndian(bytes_, static_cast<std::size_t>(at + 1), size);
    at += 1 + size;
    return length;
  }

  // Reads one object; the reason when it is unusable.
  std::optional<std::string> read(std::uint64_t index, Object& object) const {
    auto start = offsetOf(index);
    if (!start) return "corrupt binary property list (an object outside the file)";
    std::uint64_t at = *start;
    object.kind = bytes_[at] >> 4;
    if (object.kind != 0x5 && object.kind != 0x6 && object.kind != 0xA && object.kind != 0xC && object.kind != 0xD) {
      return std::nullopt;  // numbers, dates, data, booleans: nothing to check
    }
    auto count = length(at);
    if (!count) return "corrupt binary property list (a bad length)";
    const std::uint64_t available = table_ - at;
    if (object.kind == 0x5 || object.kind == 0x6) {
      const std::uint64_t unit = object.kind == 0x6 ? 2 : 1;
      if (*count > available / unit) return "corrupt binary property list (a string past the end)";
      for (std::uint64_t i = 0; i < *count; ++i) {
        const std::size_t p = static_cast<std::size_t>(at + i * unit);
        // Kind 6 counts two-byte units, where a single zero byte is normal (00 41 is "A"); a NUL
        // there needs both bytes zero.
        if (bytes_[p] == 0 && (unit == 1 || bytes_[p + 1] == 0)) return "a text in the table holds a NUL character";
      }
      return std::nullopt;
    }
    const std::uint64_t refs = object.kind == 0xD ? *count * 2 : *count;
    // The count is tested by itself because doubling can wrap: 2^63 would make `refs` 0 and pass
    // the second test.
    if (*count > available / refSize_ || refs > available / refSize_) {
      return "corrupt binary property list (a container past the end)";
    }
    object.refs.reserve(static_cast<std::size_t>(refs));
    for (std::uint64_t i = 0; i < refs; ++i) {
      std::uint64_t ref = bigEndian(bytes_, static_cast<std::size_t>(at + i * refSize_), refSize_);
      if (ref >= objectCount_) return "corrupt binary property list (a reference to no object)";
      object.refs.push_back(ref);
    }
    return std::nullopt;
  }

  std::optional<std::string> walk(std::uint64_t top) {
    struct Frame {
      std::uint64_t index;
      Object object;
      std::size_t next = 0;
      std::uint32_t height = 1;
    };
    std::vector<Frame> stack;
    auto enter = [&](std::uint64_t index) -> std::optional<std::string> {
      // Leaves count as levels too: a string inside 32 nested arrays would be the 33rd and is
      // refused.
      if (stack.size() >= PlistInput::kMaximumDepth) return "the table nests deeper than " +
                                                           std::to_string(PlistInput::kMaximumDepth) + " levels";
      Frame frame{index, {}, 0, 1};
      if (auto why = read(index, frame.object)) return why;
      height_[index] = kInProgress;
      stack.push_back(std::move(frame));
      return std::nullopt;
    };
    if (auto why = enter(top)) return why;
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next == frame.object.refs.size()) {
        height_[frame.index] = frame.height;
        const std::uint32_t finished = frame.height;
        stack.pop_back();
        if (!stack.empty()) stack.back().height = std::max(stack.back().height, finished + 1);
        continue;
      }
      // Advanced before enter(), whose push_back() may move the frames and leave `frame` dangling.
      const std::uint64_t child = frame.object.refs[frame.next++];
      const std::uint32_t known = height_[child];
      if (known == kInProgress) return "the table refers to itself";
      if (known != kUnvisited) {
        // An object measured earlier brings its whole subtree to this place: 30 open frames and a
        // child of height 3 make 33 levels, even if the child was fine where it was first met.
        if (stack.size() + known > PlistInput::kMaximumDepth) {
          return "the table nests deeper than " + std::to_string(PlistInput::kMaximumDepth) + " levels";
        }
        frame.height = std::max(frame.height, known + 1);
        continue;
      }
      if (auto why = enter(child)) return why;
    }
    return std::nullopt;
  }

  Bytes bytes_;
  std::size_t offsetSize_ = 0;
  std::size_t refSize_ = 0;
  std::uint64_t objectCount_ = 0;
  std::uint64_t table_ = 0;
  std::vector<std::uint32_t> height_;
};

// The XML format: a NUL may arrive as a byte or as a character reference
// (&#0; &#x0000;); nesting is the count of open <dict> and <array> tags.
std::optional<std::string> xmlProblem(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "a text in the table holds a NUL character";
  std::size_t depth = 0;
  for (std::size_t at = text.find_first_of("<&"); at != std::string_view::npos; at = text.find_first_of("<&", at + 1)) {
    if (text[at] == '&') {
      if (text.compare(at, 2, "&#") != 0) continue;
      std::size_t digits = at + 2;
      const bool hex = digits < text.size() && (text[digits] == 'x' || text[digits] == 'X');
      if (hex) ++digits;
      std::size_t end = digits;
      bool allZero = true;
      while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) allZero &= text[end++] == '0';
      // Needs at least one digit, zeros throughout and the semicolon, so &#10; is no NUL.
      if (end > digits && allZero && end < text.size() && text[end] == ';') {
        return "a text in the table holds a NUL character";
      }
      continue;
    }
    const bool opens = text.compare(at, 5, "<dict") == 0 || text.compare(at, 6, "<array") == 0;
    const bool closes = text.compare(at, 6, "</dict") == 0 || text.compare(at, 7, "</array") == 0;
    if (opens) {
      const std::size_t close = text.find('>', at);
      if (close != std::string_view::npos && text[close - 1] == '/') continue;  // <dict/>
      if (++depth > PlistInput::kMaximumDepth) {
        return "the table nests deeper than " + std::to_string(PlistInput::kMaximumDepth) + " levels";
      }
    } else if (closes && depth > 0) {
      // Without the test for an open level, a stray closing tag would wrap the unsigned count.
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PlistInput::problem(std::span<const char> bytes) {
  std::string_view text(bytes.data(), bytes.size());
  if (text.starts_with("bplist00")) {
    return BinaryPlist(Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())).problem();
  }
  // Whatever lacks the binary magic is treated as text; empty input has no problem here.
  return xmlProblem(text);
}
