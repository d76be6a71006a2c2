#pragma once
// The hits shown on one page of search results, and a highlight that Up
// and Down move over them, so that ENTER can choose one. A page without a
// highlight waits for any key, as the results pages always do.
#include <optional>
#include <string>
#include <vector>

#include "program/program_state.h"

namespace tolv {

// A hit on the screen: its row and where it is ("C:\DOS\" and "README.TXT").
struct ResultHit {
  int row = 0;
  std::string directory;
  std::string name;
  std::optional<std::string> hostName;  // where the hit knows its host name
};

class HitPage {
 public:
  // A hit shown on the page at its row.
  void Add(ResultHit hit) { hits_.push_back(std::move(hit)); }
  // The screen was cleared for the next page.
  void NewPage() {
    hits_.clear();
    highlighted_.reset();
  }
  // Waits for the key that ends the page, taken whole. Up and Down move the
  // highlight over the hits shown (Down starts at the first, Up at the
  // last) in `highlight`; ENTER with a hit highlighted chooses it (true).
  // Every other key, and every key on a page without a highlight, ends the
  // page (false).
  bool Wait(ProgramState& state, Attribute highlight);
  // The hit chosen, once one is.
  const std::optional<ResultHit>& Chosen() const { return chosen_; }

 private:
  std::vector<ResultHit> hits_;
  std::optional<std::size_t> highlighted_;
  unsigned char plain_ = 7;  // the attribute of the highlighted row before
  std::optional<ResultHit> chosen_;

  void Highlight(Console& console, std::optional<std::size_t> index, Attribute highlight);
};

}  // namespace tolv
