#pragma once
// On a machine with few cores, a search beside the frame loop slows the frame even from
// the idle scheduling class: the renderer's threads wake on a core the search holds and
// share the caches with it, and one frame in a few takes half as long again. The frame
// loop closes this gate while it draws; a search that offers to wait (at its pause points,
// every thousand or so positions) sleeps until the frame is out and has the cores to
// itself between frames. The frame comes first: while every frame redraws the whole 3D
// scene (the board turned all the time), a search on two cores takes two or three times
// as long; a still board redraws little and the search hardly waits. A program that never
// draws never closes the gate.

namespace platform {

// The frame loop: the gate is closed between these two calls.
void beginDrawing();
void endDrawing();

// Closes the gate for its lifetime, also when drawing throws.
class DrawingScope {
public:
    DrawingScope() { beginDrawing(); }
    ~DrawingScope() { endDrawing(); }
    DrawingScope(const DrawingScope&)            = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;
};

// A background thread's pause point: returns at once unless a frame is being drawn, and
// then when it is out. Never waits on the thread that is drawing.
void waitWhileDrawing();

}  // namespace platform
