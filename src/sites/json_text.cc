/*
 * Turns JSON text into a tree of SiteValue and such a tree back into indented text. Reading is one
 * forward pass: a loop fills one slot at a time, stacks a container when it opens, and asks the
 * innermost open one where the next value goes. All steps share one byte offset, which is also
 * what a failure reports, and the first failure ends the read by an exception that ReadJson turns
 * into an error. Writing walks the tree by recursion and checks nothing.
 */
#include "sites/json_text.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/decimal_reader.h"
#include "platform/text_forms.h"
#include "sites/site_text.h"

namespace sitewalk {
namespace {

using Kind = SiteValue::Kind;

// A text that is not JSON or holds more than the limits allow: thrown inside the reader, caught
// at its boundary.
struct NotJson {
  std::string message;
};

// The reader keeps the containers still open on a stack of its own rather than on the call
// stack, so that no text, however deep, can exhaust the thread's stack before the depth limit.
class JsonReader {
 public:
  JsonReader(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

  SiteValue Read() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    SiteValue root;
    SiteValue* slot = &root;
    for (;;) {
      // An empty container has to be spotted here, right after its opening bracket. After a comma
      // a value is required, so `[1,]` fails: the slot made for a second item meets `]`, which
      // starts no value.
      if (ReadValue(*slot)) {
        const char close = slot->is(Kind::kObject) ? '}' : ']';
        SkipSpace();
        if (Peek() == close) {
          ++at_;
          open_.pop_back();
        } else {
          slot = NextSlot(*slot);
          continue;
        }
      }
      // A finished value may end several containers at once: after the 1 of `[[1]]` this loop pops
      // two of them and then finds the stack empty. Only white space may follow the outermost
      // value.
      for (;;) {
        SkipSpace();
        if (open_.empty()) {
          if (at_ != text_.size()) Fail();
          return root;
        }
        SiteValue& top = *open_.back();
        if (Peek() == ',') {
          ++at_;
          slot = NextSlot(top);
          break;
        }
        if (Peek() != (top.is(Kind::kObject) ? '}' : ']')) Fail();
        ++at_;
        open_.pop_back();
      }
    }
  }

 private:
  [[noreturn]] void Fail() const { throw NotJson{"not JSON: at byte " + std::to_string(at_ + 1)}; }
  [[noreturn]] void Exceeds(std::string_view what, size_t limit) const {
    throw NotJson{"more than " + std::to_string(limit) + " " + std::string(what) + " at byte " +
                  std::to_string(at_ + 1)};
  }

  // The byte as 0 to 255, or -1 at the end of the text, so that the end differs from every real
  // byte and callers need no check of their own.
  int Peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1; }

  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  void Expect(char c) {
    if (Peek() != static_cast<unsigned char>(c)) Fail();
    ++at_;
  }

  // Reads one value into `into`; true when it opened an array or object that is now on the stack.
  bool ReadValue(SiteValue& into) {
    SkipSpace();
    // Containers count as values too, so `[1,2]` uses three.
    if (++values_ > limits_.maxValues) Exceeds("values in the file", limits_.maxValues);
    const int c = Peek();
    if (c == '{' || c == '[') {
      if (open_.size() >= limits_.maxDepth) {
        Exceeds("arrays and objects inside one another", limits_.maxDepth);
      }
      ++at_;
      into.kind = c == '{' ? Kind::kObject : Kind::kArray;
      open_.push_back(&into);
      return true;
    }
    if (c == '"') {
      into.kind = Kind::kString;
      into.text = ReadString();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      into.kind = Kind::kNumber;
      into.number = ReadNumber();
    } else if (ReadWord("true")) {
      into.kind = Kind::kBool;
      into.flag = true;
    } else if (ReadWord("false")) {
      // `false` sets only the kind and `null` sets nothing, so both depend on the slot being a
      // newly made SiteValue.
      into.kind = Kind::kBool;
    } else if (!ReadWord("null")) {
      Fail();
    }
    return false;
  }

  // Where the next item or member of the open container `top` goes, its key read.
  SiteValue* NextSlot(SiteValue& top) {
    if (top.is(Kind::kArray)) {
      if (top.items.size() >= limits_.maxItems) {
        Exceeds("items in one array", limits_.maxItems);
      }
      // Growing the vector may move the earlier items, but none of them is still open: the stack
      // holds only `top` and the containers around it. That keeps its pointers valid.
      return &top.items.emplace_back();
    }
    SkipSpace();
    if (Peek() != '"') Fail();
    const size_t keyAt = at_;
    std::string key = ReadString();
    for (const auto& member : top.members) {
      if (member.first == key) {
        // The offset is past the key by now; the message is to name its opening quote.
        at_ = keyAt;
        throw NotJson{"member \"" + ShownText(key) + "\" given twice at byte " +
                      std::to_string(at_ + 1)};
      }
    }
    if (top.members.size() >= limits_.maxItems) {
      Exceeds("members in one object", limits_.maxItems);
    }
    SkipSpace();
    Expect(':');
    return &top.members.emplace_back(std::move(key), SiteValue{}).second;
  }

  bool ReadWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  size_t Digits() {
    const size_t from = at_;
    while (Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ - from;
  }

  double ReadNumber() {
    const size_t from = at_;
    if (Peek() == '-') ++at_;
    // A leading zero stands alone: in `01` the number ends after the 0, and Read then fails at the
    // 1.
    if (Peek() == '0') {
      ++at_;
    } else if (Digits() == 0) {
      Fail();
    }
    if (Peek() == '.') {
      ++at_;
      if (Digits() == 0) Fail();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (Digits() == 0) Fail();
    }
    const std::optional<double> number =
        ReadDecimal(text_.substr(from, at_ - from), kScientificDecimal);
    if (!number) Fail();
    return *number;
  }

  uint32_t Hex4() {
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = Peek();
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) Fail();
      unit = unit * 16 + static_cast<uint32_t>(digit);
      ++at_;
    }
    return unit;
  }

  // Expects a code point up to 0x10FFFF that is no surrogate, which is what Escaped returns. 0xE9
  // takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  uint32_t Escaped() {
    const int c = Peek();
    ++at_;
    switch (c) {
      case '"':
        return '"';
      case '\\':
        return '\\';
      case '/':
        return '/';
      case 'b':
        return '\b';
      case 'f':
        return '\f';
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 't':
        return '\t';
      case 'u':
        break;
      default:
        // The offset has already moved past the character, or past the end if the text stops after
        // the backslash; stepping back names the right byte.
        --at_;
        Fail();
    }
    const uint32_t unit = Hex4();
    if (unit >= 0xDC00 && unit <= 0xDFFF) Fail();
    if (unit < 0xD800 || unit > 0xDBFF) return unit;
    Expect('\\');
    Expect('u');
    const uint32_t low = Hex4();
    if (low < 0xDC00 || low > 0xDFFF) Fail();
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }

  // One UTF-8 sequence copied as it is; text that is not UTF-8 (overlong forms, surrogates, beyond
  // U+10FFFF) is not JSON.
  void CopyUtf8(std::string& out) {
    const int lead = Peek();
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
    // forms, so they get length 0. An ASCII byte would be refused as well; ReadString handles
    // those itself.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4) Fail();
    // The mask keeps the lead byte's share of the code point: 0x1F, 0x0F or 0x07 for two, three or
    // four bytes.
    uint32_t code = static_cast<uint32_t>(lead) & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      ++at_;
      const int next = Peek();
      // Also catches the end of the text, as -1 & 0xC0 is 0xC0.
      if ((next & 0xC0) != 0x80) Fail();
      code = (code << 6) | (static_cast<uint32_t>(next) & 0x3F);
    }
    // Indexed by length, the least code point that needs so many bytes: E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      Fail();
    }
    // The offset is on the last byte of the sequence here, so the first lies length - 1 before it.
    out.append(text_.substr(at_ + 1 - length, length));
    ++at_;
  }

  std::string ReadString() {
    Expect('"');
    std::string out;
    for (;;) {
      const int c = Peek();
      if (c == '"') {
        ++at_;
        return out;
      }
      // Refuses raw control bytes and, as Peek gives -1 there, a text that ends before the closing
      // quote.
      if (c < 0x20) Fail();
      if (c == '\\') {
        ++at_;
        AppendUtf8(out, Escaped());
      } else if (c >= 0x80) {
        CopyUtf8(out);
      } else {
        out += static_cast<char>(c);
        ++at_;
      }
    }
  }

  std::string_view text_;
  JsonLimits limits_;
  size_t at_ = 0;
  size_t values_ = 0;
  std::vector<SiteValue*> open_;
};

// `indent` is the column of the closing bracket; the caller has already placed the start of the
// value. The recursion goes as deep as the value nests.
void Write(const SiteValue& value, size_t indent, std::string& out) {
  const std::string inner(indent + 2, ' ');
  switch (value.kind) {
    case Kind::kNull:
      out += "null";
      break;
    case Kind::kBool:
      out += value.flag ? "true" : "false";
      break;
    case Kind::kNumber:
      out += FormatDouble(value.number);
      break;
    case Kind::kString:
      AppendJsonString(out, value.text);
      break;
    case Kind::kArray:
      if (value.items.empty()) {
        out += "[]";
        break;
      }
      out += "[\n";
      for (size_t i = 0; i < value.items.size(); ++i) {
        out += inner;
        Write(value.items[i], indent + 2, out);
        out += i + 1 < value.items.size() ? ",\n" : "\n";
      }
      out += std::string(indent, ' ') + "]";
      break;
    case Kind::kObject:
      if (value.members.empty()) {
        out += "{}";
        break;
      }
      out += "{\n";
      for (size_t i = 0; i < value.members.size(); ++i) {
        out += inner;
        AppendJsonString(out, value.members[i].first);
        out += ": ";
        Write(value.members[i].second, indent + 2, out);
        out += i + 1 < value.members.size() ? ",\n" : "\n";
      }
      out += std::string(indent, ' ') + "}";
      break;
  }
}

}  // namespace

Result<SiteValue> ReadJson(std::string_view text, const JsonLimits& limits) {
  try {
    return JsonReader(text, limits).Read();
  } catch (const NotJson& error) {
    return Status::Error(error.message);
  }
}

std::string WriteJson(const SiteValue& value) {
  std::string out;
  Write(value, 0, out);
  return out;
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and so be
        // escaped as control bytes.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace sitewalk
