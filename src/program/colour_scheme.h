#pragma once
// The eight colour variables of the screen, in the order of a directory
// log's colour line.
#include <array>

#include "console/attribute.h"

namespace tolv {

struct ColourScheme {
  Attribute listColour{15};
  Attribute barColour{63};
  Attribute statusColour{116};
  Attribute markedColour{15};
  Attribute infoColour{11};
  Attribute promptColour{14};
  Attribute frameColour{15};
  Attribute boxColour{31};

  std::array<Attribute*, 8> InLogOrder() {
    return {&listColour, &barColour,    &statusColour, &markedColour,
            &infoColour, &promptColour, &frameColour,  &boxColour};
  }
  std::array<Attribute, 8> Values() const {
    return {listColour, barColour,    statusColour, markedColour,
            infoColour, promptColour, frameColour,  boxColour};
  }
};

}  // namespace tolv
