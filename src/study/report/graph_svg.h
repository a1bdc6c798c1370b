// Grafico: the graph of the study as an SVG drawing, printable in black and white: axes
// with labelled ticks, the curve broken at every gap and pole (never a line across a
// pole) and reaching its limit points, asymptotes dashed with their equations, a filled
// dot for every point of the graph and a hollow circle for a point that is not, each
// labelled beside it (M, m, F for maxima, minima and inflections). The drawing carries
// its frame, its points and the intervals of the study as data-* attributes, for the
// browser's interactive graph.
#pragma once

#include <string>

#include "expr/text.h"
#include "study/engine/study.h"

namespace curvatel::study {

// The <svg> element, self-contained (no external font, style or id). Draws the curve
// through the study's samples; evaluates f only at the borders of the domain.
std::string GraphSvg(const Text& f, const Study& study);

}  // namespace curvatel::study
