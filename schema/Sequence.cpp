/*
 * Makes SequenceImpl the class behind create(), so callers need only the interface.
 */
#include "schema/Sequence.h"

#include "schema/SequenceImpl.h"

namespace orvo::schema {

Sequence::~Sequence() = default;

std::unique_ptr<Sequence> Sequence::create()
{
    return std::make_unique<SequenceImpl>();
}

} // namespace orvo::schema
