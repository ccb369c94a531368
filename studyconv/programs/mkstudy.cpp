// mkstudy studyName: creates a study (or opens the one there) and closes it.

#include "NumericsFrame.h"
#include "StudyCreationProgram.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The numerics files of this program are "zeblog.out", "warn.out", ...
    eadlib::setStudyCreationFileNames(true);
    return runStudyCreationProgram(std::vector<std::string>(argv + 1, argv + argc));
}
