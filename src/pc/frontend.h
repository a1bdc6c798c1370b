// The one interface between the simulated PC and whatever shows it to a person (or a
// script): a front-end shows the models and delivers keys. It never changes a model.
// Seen only by pc/ and the front-ends; the program uses the procedures of machine.h.
#pragma once

#include "pc/keys.h"

namespace pc {

struct Machine;

class Frontend {
 public:
  virtual ~Frontend() = default;
  // The machine entered graphics mode (page cleared) or returned to text mode.
  virtual void ScreenModeChanged(const Machine& machine) = 0;
  // Shows the current screen and blocks until a key arrives. May throw pc::Halt to end
  // the run (keys ran out, window closed, Ctrl+C).
  virtual Key WaitKey(const Machine& machine, WaitReason reason) = 0;
  virtual void Bell() = 0;
  // False when this front-end cannot show a graphics page at all (graphics
  // initialisation then fails).
  virtual bool CanShowGraphics() const = 0;
};

}  // namespace pc
