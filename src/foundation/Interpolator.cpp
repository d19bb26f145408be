/*
 * Instantiates the four Interpolator types that the header declares extern.
 */
#include "foundation/Interpolator.h"

template class Interpolator<float>;
template class Interpolator<Vector2>;
template class Interpolator<unsigned char>;
template class Interpolator<Color>;
