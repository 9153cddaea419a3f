// When the frames of a window effect go to the terminal: one pause apart,
// counted from the first frame of the effect. A station that has fallen a
// whole frame behind (a server busy with a lab of them) skips frames until
// it is on time again, so an effect keeps its length and costs less when
// time is short; the screen it ends on is shown by the next frame drawn or
// the next wait for a key.
#pragma once

namespace exam {

class EffectPacing {
 public:
  // pause: the time between frames; gap: a frame this long after the last
  // one was due begins a new effect.
  EffectPacing(double pause, double gap) : pause_(pause), gap_(gap) {}

  // For a frame at steady time `now`: whether to draw it. Afterwards Due()
  // is when the next frame is due, the moment to wait for after drawing.
  bool Draw(double now) {
    if (now > due_ + gap_) due_ = now;
    const bool late = now >= due_ + pause_;
    due_ += pause_;
    return !late;
  }
  double Due() const { return due_; }

 private:
  double pause_;
  double gap_;
  double due_ = -1e300;
};

}  // namespace exam
