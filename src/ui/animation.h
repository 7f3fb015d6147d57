// Moving elements and windows by the ANIMATION property: motions, the keywords that stop, pause
// and resume them, and the timer tick that moves every object and raises its end and collision
// events.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbek {

class Runtime;

// The host timer that drives every animation (ids from 100 belong to the subsystems).
inline constexpr int kAnimationTimer = 160;

// What a value of the ANIMATION property asks for.
enum class AnimationRequest {
    StopAll,      // every record removed, the timer off
    PauseAll,     // the timer off, records kept
    ContinueAll,  // every record's clock restarted, the timer on
    Stop,         // the object's motion ends without an end event
    Pause,        // the object's speed changes sign
    Continue,     // the object's speed made positive, its clock restarted
    Clear,        // an empty value: the object's speed becomes 0
    Motion,       // a target (or a direction and distance) with speed, acceleration and flags
};

AnimationRequest classifyAnimation(std::string_view value);

// The five values of a motion: "x;y;speed;acceleration;flags". They are separated by ";", or by
// "," when the text holds no ";"; each is trimmed and missing ones are empty. Separators after
// the fifth value are ignored.
std::array<std::string, 5> splitMotion(std::string_view value);

// Applies a value of the ANIMATION property to element or window `obj`.
void setAnimation(Runtime& rt, int obj, std::string_view value);

// One step of every animation (the timer's callback; tests call it through the fake clock).
void animationTick(Runtime& rt);

// The interval (rt.ui->animationIntervalMs) changed: a running timer takes it at once.
void animationIntervalChanged(Runtime& rt);

// Empties the table at the start of a run and stops the timer at the program end.
void installAnimation(Runtime& rt);

}  // namespace orbek
