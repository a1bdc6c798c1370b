// A periodic function studied on one period, as a teacher does it: "si studia in
// [0; T), poi si estende per periodicità". The window's results, found as everywhere
// else, are carried over to [0; T): its points become families x = first + k·step and
// its intervals the pieces of one period.
#pragma once

#include <optional>

#include "study/engine/periodic_families.h"
#include "study/engine/study.h"

namespace curvatel::study {

// The study on one period, when f has a period and the window spans one, with room
// for the points at its ends; nullopt otherwise (the report stays on the window).
std::optional<OnePeriodStudy> StudyOnePeriod(const Study& study);

}  // namespace curvatel::study
