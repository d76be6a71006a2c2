#include "program/entry_list.h"

#include "fs/host_queries.h"

namespace tolv {

namespace {

std::string_view NameField(const std::string& line) { return std::string_view(line).substr(0, 12); }

}  // namespace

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
  return tolv::HasAlias(line.file, NameField(line), hostNames);
}

}  // namespace tolv
