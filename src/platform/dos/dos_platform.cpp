/*
 * Construction takes the vectors; the first giveBack(), called directly or by the destructor,
 * restores the screen, then the vectors.
 */
#include "platform/dos/dos_platform.h"

#include "dos32/vectors.h"

namespace platform {

DosPlatform::DosPlatform() {
    dos32::takeVectors();
}

DosPlatform::~DosPlatform() {
    giveBack();
}

void DosPlatform::giveBack() {
    if (given_) return;
    display.restore();
    dos32::giveBackVectors();
    given_ = true;
}

}  // namespace platform
