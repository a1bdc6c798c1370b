// The command line of the study: curvatel --study TEXT or --study-file FILE, with
// --from A, --to B, --format text|markdown|html|json and --output FILE.
#pragma once

namespace curvatel::study {

// True when the arguments ask for a study (--study or --study-file among them).
bool IsStudyCommand(int argc, char** argv);

// Reads the options, studies each function and writes the report. Gives the exit
// status: 0, or 2 after one Italian line on standard error for bad input, in which case
// nothing is written (an existing output file is left as it was).
int RunStudyCommand(int argc, char** argv);

}  // namespace curvatel::study
