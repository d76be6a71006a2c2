/*
 * Keeps each line of a directory list as a head of up to 38 characters and a tail that gets text
 * only once the head is full, and finds the host names behind the lines. A tail equal to the
 * default description is stored as a kind alone, without a string. Reads join Head() and
 * Description(); changes go through OwnTail(), after which appending and shortening call
 * CompactTail() to drop a string that is no longer needed.
 */
#include "program/entry_list.h"

#include <algorithm>

#include "fs/host_queries.h"

namespace tolv {

namespace {

std::string_view NameField(const EntryLine& line) { return line.Head().substr(0, 12); }

}  // namespace

EntryLine::EntryLine(const EntryLine& other)
    : file(other.file),
      tail_(other.tail_ ? std::make_unique<std::string>(*other.tail_) : nullptr),
      head_(other.head_),
      headSize_(other.headSize_),
      tailKind_(other.tailKind_) {}

EntryLine::EntryLine(EntryLine&& other) noexcept
    : file(other.file),
      tail_(std::move(other.tail_)),
      head_(other.head_),
      headSize_(other.headSize_),
      tailKind_(other.tailKind_) {
  // The moved-out pointer is null, so the kind must go back to None: Description() would otherwise
  // follow it for an Own tail.
  other.headSize_ = 0;
  other.tailKind_ = Tail::None;
}

EntryLine& EntryLine::operator=(EntryLine&& other) noexcept {
  if (this == &other) return *this;
  file = other.file;
  tail_ = std::move(other.tail_);
  head_ = other.head_;
  headSize_ = other.headSize_;
  tailKind_ = other.tailKind_;
  other.headSize_ = 0;
  other.tailKind_ = Tail::None;
  return *this;
}

EntryLine& EntryLine::operator=(const EntryLine& other) {
  // The copy is built first and then moved in, so a failed allocation leaves this line as it was.
  if (this != &other) *this = EntryLine(other);
  return *this;
}

std::string_view EntryLine::Description() const {
  switch (tailKind_) {
    case Tail::None: return {};
    case Tail::NoDescription: return noDescription;
    case Tail::Own: return *tail_;
  }
  return {};
}

std::string& EntryLine::OwnTail() {
  if (tailKind_ != Tail::Own) {
    // The old tail is read before the kind changes; with Own already set, Description() would read
    // a string that is not there yet.
    tail_ = std::make_unique<std::string>(Description());
    tailKind_ = Tail::Own;
  }
  return *tail_;
}

void EntryLine::CompactTail() {
  if (tailKind_ != Tail::Own) return;
  if (tail_->empty()) {
    tailKind_ = Tail::None;
  } else if (*tail_ == noDescription) {
    tailKind_ = Tail::NoDescription;
  } else {
    return;
  }
  tail_.reset();
}

// Also chosen for plain reads through a non-const line, where an index from 38 on gives the line
// its own string.
char& EntryLine::operator[](std::size_t i) {
  if (i < kHeadWidth) return head_[i];
  return OwnTail()[i - kHeadWidth];
}

std::string EntryLine::substr(std::size_t pos, std::size_t count) const {
  std::string out;
  const std::size_t total = size();
  if (pos >= total) return out;
  count = std::min(count, total - pos);
  out.reserve(count);
  const std::string_view head = Head();
  if (pos < head.size()) {
    // On a 76-character line, position 36 and count 5 take 2 characters from the head, then 3 from
    // the start of the tail.
    const std::size_t fromHead = std::min(count, head.size() - pos);
    out.append(head.substr(pos, fromHead));
    count -= fromHead;
    pos = head.size();
  }
  if (count > 0) out.append(Description().substr(pos - head.size(), count));
  return out;
}

std::string EntryLine::Text() const {
  std::string out;
  AppendTo(out);
  return out;
}

void EntryLine::AppendTo(std::string& out, std::size_t limit) const {
  const std::string_view head = Head();
  out.append(head.substr(0, std::min(limit, head.size())));
  if (limit > head.size()) out.append(Description().substr(0, limit - head.size()));
}

// The old tail is freed before the text is read, so the text must not be a view of it.
void EntryLine::assign(std::string_view text) {
  headSize_ = 0;
  tail_.reset();
  tailKind_ = Tail::None;
  *this += text;
}

void EntryLine::resize(std::size_t count, char c) {
  if (count <= headSize_) {
    headSize_ = static_cast<std::uint8_t>(count);
    tail_.reset();
    tailKind_ = Tail::None;
    return;
  }
  const std::size_t have = size();
  if (count < have) {
    // Here the count lies beyond the head, so the head is full: cutting 76 characters to 50 leaves
    // a tail of 12.
    OwnTail().resize(count - kHeadWidth);
    CompactTail();
    return;
  }
  const std::size_t more = count - have;
  if (more <= kHeadWidth - headSize_) {
    std::fill_n(head_.begin() + headSize_, more, c);
    headSize_ = static_cast<std::uint8_t>(headSize_ + more);
    return;
  }
  *this += std::string(more, c);
}

EntryLine& EntryLine::operator+=(std::string_view text) {
  const std::size_t intoHead = std::min(text.size(), kHeadWidth - headSize_);
  std::copy_n(text.begin(), intoHead, head_.begin() + headSize_);
  headSize_ = static_cast<std::uint8_t>(headSize_ + intoHead);
  text.remove_prefix(intoHead);
  if (text.empty()) return *this;
  // A default description that arrives whole needs no string at all; one built up in pieces is
  // recognised by CompactTail() below.
  if (tailKind_ == Tail::None && text == noDescription) {
    tailKind_ = Tail::NoDescription;
    return *this;
  }
  OwnTail() += text;
  CompactTail();
  return *this;
}

std::string EntryList::HostName(std::size_t i) const {
  const EntryLine& line = (*this)[i];
  return tolv::HostNameOf(line.file, NameField(line), hostNames);
}

std::string EntryList::CommandName(std::size_t i) const {
  const EntryLine& line = (*this)[i];
  if (!line.file.Listed()) return HostName(i);
  return HostNameComponent(HostName(i));
}

bool EntryList::HasAlias(std::size_t i) const {
  const EntryLine& line = (*this)[i];
  // The qualifier reaches the free function, which the member of the same name hides.
  return tolv::HasAlias(line.file, NameField(line), hostNames);
}

}  // namespace tolv
