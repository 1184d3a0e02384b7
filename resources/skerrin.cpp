#include "skerrin.h"

// Out of line on purpose: a caller's reference to these symbols is what keeps libSkerrin loaded.
Skerrin::Skerrin() = default;

Skerrin::~Skerrin() = default;

Skerrin::Skerrin(const Skerrin &) = default;

Skerrin &Skerrin::operator=(const Skerrin &)
{
    return *this;
}
