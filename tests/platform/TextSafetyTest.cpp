// Text from outside (file names, typed corrections, a model's answers) on its
// way to a terminal, a spreadsheet or a screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base64.h"
#include "Csv.h"
#include "UntrustedText.h"
#include "Utf8.h"

// A name is quoted only if it holds a control, a bidi override or a byte that isn't UTF-8, or
// starts with a quote. That last case keeps a plain name from passing for a quoted one.
TEST(TerminalText, NamesThatWouldActOnTheTerminalAreQuotedWithEscapesAsGitDoes) {
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  };
  // The C1 case is U+009B, bytes C2 9B, shown as octal 302 233. Its literal is split because a hex
  // escape takes every hex digit that follows, so the 2 after 9B would join it.
  const std::vector<Case> cases = {
      {"a plain name", "rex.jpg", "rex.jpg"},
      {"accents and spaces", "Schäferhund im Park.jpg", "Schäferhund im Park.jpg"},
      {"quotes inside a plain name", "the \"best\" dog.jpg", "the \"best\" dog.jpg"},
      {"a window title", "\x1B]0;pwned\x07.jpg", "\"\\033]0;pwned\\a.jpg\""},
      {"clearing the screen", "\x1B[2Jx.jpg", "\"\\033[2Jx.jpg\""},
      {"a line end that would split the row", "a\nb.jpg", "\"a\\nb.jpg\""},
      {"a carriage return", "ok.jpg\r", "\"ok.jpg\\r\""},
      {"a C1 control (CSI)", "a\xC2\x9B" "2Jb.jpg", "\"a\\302\\2332Jb.jpg\""},
      {"bytes that are not UTF-8", "bad\xFF.jpg", "\"bad\\377.jpg\""},
      {"a right-to-left override", "gpj.\xE2\x80\xAE" "exe", "\"gpj.\\342\\200\\256exe\""},
      {"a quoted name with quotes and backslashes", "\x1B\"\\", "\"\\033\\\"\\\\\""},
      {"a name that starts with a quote", "\"x\".jpg", "\"\\\"x\\\".jpg\""},
  };
  for (const auto& c : cases) EXPECT_EQ(terminalQuoted(c.name), c.shown) << c.what;
  // Messages get the same escapes without the surrounding quotes.
  EXPECT_EQ(terminalSafe("a/\x1B[2J\nb.jpg: cannot be opened"), "a/\\033[2J\\nb.jpg: cannot be opened");
}

TEST(TerminalText, IllFormedUtf8BecomesOneReplacementPerMaximalPart) {
  EXPECT_EQ(validUtf8("ok"), "ok");
  EXPECT_EQ(validUtf8("\xC3\xA4"), "\xC3\xA4");
  EXPECT_EQ(validUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(validUtf8("\xE2\x80"), "\xEF\xBF\xBD") << "a sequence cut short is one part";
  // C0 can start no sequence, so it and the stray AF each count. ED allows only 80 to 9F next, so
  // the surrogate's A0 breaks it off and three parts remain.
  EXPECT_EQ(validUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "an overlong form is two";
  EXPECT_EQ(validUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "a surrogate";
}

TEST(ModelText, LosesControlsAndBidiOverridesButKeepsRightToLeftWriting) {
  EXPECT_EQ(withoutControlCharacters("Loyal \xE2\x80\xAE" "dog\xE2\x81\xA6" " x\xE2\x81\xA9"), "Loyal dog x");
  // Only the ESC byte and the carriage return go; the rest of the colour sequence stays as
  // ordinary text, and the line feed is kept.
  EXPECT_EQ(withoutControlCharacters("\x1B[31mred\r\n"), "[31mred\n");
  const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  EXPECT_EQ(withoutControlCharacters(hebrew), hebrew);
}

TEST(Csv, FieldsThatStartLikeAFormulaStayTextAndReadBackExactly) {
  struct Case {
    std::string text;
    std::string written;
  };
  // An apostrophe goes before a leading =, +, -, @, tab or carriage return, and also before a
  // leading apostrophe, so that the reader can take exactly one off again. Quotes are added
  // separately, as for a comma or a line end.
  const std::vector<Case> cases = {
      {"beagle.jpg", "beagle.jpg"},
      {"=HYPERLINK(\"http://x\",\"y\").jpg", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\").jpg\""},
      {"+1.jpg", "'+1.jpg"},
      {"-2.jpg", "'-2.jpg"},
      {"@SUM(A1).jpg", "'@SUM(A1).jpg"},
      {"\tx.jpg", "'\tx.jpg"},
      {"\rx.jpg", "\"'\rx.jpg\""},
      {"'quoted.jpg", "''quoted.jpg"},
      {"a,b\nc.jpg", "\"a,b\nc.jpg\""},
      {"mid=dle.jpg", "mid=dle.jpg"},
      {"", ""},
  };
  std::string table;
  for (const auto& c : cases) {
    EXPECT_EQ(csvField(c.text), c.written) << c.text;
    // The second column gives even the empty text a record of its own, ",x".
    table += csvField(c.text) + ",x\r\n";
  }
  auto records = csvRecords(table);
  ASSERT_EQ(records.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(records[i], (std::vector<std::string>{cases[i].text, "x"})) << cases[i].text;
  }
  EXPECT_EQ(csvField("bad\xFF"), "bad\xEF\xBF\xBD") << "always valid UTF-8";
  EXPECT_EQ(csvRecords("a,b\nc,\"cut").size(), 1u) << "a record without its line end was cut short";
}

TEST(Base64, EncodesTheStandardsVectorsWithPadding) {
  // One byte left over gives two characters and "==", two give three and "=". The last vector, FF
  // D8 FF D9, reaches index 63, which the standard alphabet writes as "/".
  for (auto [bytes, encoded] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
           {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xD8\xFF\xD9", 4), "/9j/2Q=="}}) {
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    EXPECT_EQ(base64(data), encoded) << bytes;
  }
}
