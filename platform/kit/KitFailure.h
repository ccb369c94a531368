#pragma once
// The kit's failure: raised by kit calls that can fail (a resource that is not there, a number
// that does not read, a class that is not registered). Window code catches it around such calls
// and turns it into a message; the study model never sees it.

#include <stdexcept>
#include <string>

namespace kit {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kit
