// The curve analyses written as lines of text to the left of the GraphArea: extrema,
// inflection points, zeros, intersections of the two curves, and the full list.
#pragma once

namespace curvatel {

struct ProgramState;

void ListExtrema(ProgramState& s);
void ListInflectionPoints(ProgramState& s);
void ListZeros(ProgramState& s);
void ListIntersections(ProgramState& s);
void ListAll(ProgramState& s);

}  // namespace curvatel
