// The curve analyses: the finding of extrema, inflection points, zeros and the
// intersections of the two curves on their tables, and their listing as lines of text
// to the left of the GraphArea, one analysis or the full list.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/results_layout.h"
#include "expr/real.h"
#include "pc/graphics_page.h"
#include "state/sample_table.h"

namespace curvatel {

struct ReferenceFrame;

enum class PointKind : uint8_t {
  Minimum,
  Maximum,
  InflectionRising,   // the slope has a minimum: concavity turns upwards ("fles.asc.")
  InflectionFalling,  // the slope has a maximum ("fles.dis.")
  Zero,
  Meeting,   // the two curves have the same value at the column
  Crossing,  // the two curves change order between the column and the next
};

// A point found at a column: the column's x and the value stored there (for a zero,
// y is not reported).
struct CurvePoint {
  PointKind kind = PointKind::Zero;
  Real x = 0;
  Real y = 0;
};
using CurvePoints = std::vector<CurvePoint>;

// Each in the order of the columns, at most one point a column.
CurvePoints FindExtrema(const SampleTable& f, const ReferenceFrame& frame);
CurvePoints FindInflectionPoints(const SampleTable& f, const ReferenceFrame& frame);
CurvePoints FindZeros(const SampleTable& f, const ReferenceFrame& frame);
CurvePoints FindIntersections(const SampleTable& f, const SampleTable& g,
                              const ReferenceFrame& frame);

// Each writes its heading and one line a point in the column (results_layout.h).
void ListExtrema(pc::GraphicsPage& page, ResultsColumn& column, const CurvePoints& points);
void ListInflectionPoints(pc::GraphicsPage& page, ResultsColumn& column, const CurvePoints& points);
void ListZeros(pc::GraphicsPage& page, ResultsColumn& column, const CurvePoints& points);
void ListIntersections(pc::GraphicsPage& page, ResultsColumn& column, const CurvePoints& points);
// The full list of function one f and function two g: the four analyses in a row, as
// one continuous column under a title in the page's drawing colour.
void ListAll(pc::GraphicsPage& page, const SampleTable& f, const SampleTable& g,
             const ReferenceFrame& frame);

}  // namespace curvatel
