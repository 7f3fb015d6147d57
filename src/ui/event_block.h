// Blocks events while a command builds or changes elements, and restores the earlier state.
#pragma once

#include "interp/runtime.h"

namespace orbek {

class EventBlock {
  public:
    explicit EventBlock(Runtime& rt) : rt_(rt), was_(rt.EventsBlocked) { rt.EventsBlocked = true; }
    ~EventBlock() { rt_.EventsBlocked = was_; }
    EventBlock(const EventBlock&) = delete;
    EventBlock& operator=(const EventBlock&) = delete;

  private:
    Runtime& rt_;
    bool was_;
};

}  // namespace orbek
