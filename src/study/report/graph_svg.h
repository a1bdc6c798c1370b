// Grafico: the graph of the study as an SVG drawing, printable in black and white: axes
// with labelled marks, the curve broken at every gap and pole (never a line across a
// pole), asymptotes dashed, holes as open circles, extrema and inflection points marked
// and labelled.
#pragma once

#include <string>

#include "expr/text.h"
#include "study/engine/study.h"

namespace curvatel::study {

// The <svg> element, self-contained (no external font or style). Draws the curve through the
// study's samples; evaluates f only at the borders of the domain.
std::string GraphSvg(const Text& f, const Study& study);

}  // namespace curvatel::study
