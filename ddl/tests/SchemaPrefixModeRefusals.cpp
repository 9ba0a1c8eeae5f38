// Compiled by the build's refusal checks, never linked: each ORVO_REFUSE_ case must not compile.
#include "ddl/DdlGenerator.h"

using orvo::schema::SchemaPrefixMode;

bool prefixUse(orvo::schema::DdlGenerator& generator)
{
#if defined(ORVO_REFUSE_modeComparedToNumber)
    return generator.getSchemaPrefixMode() == 1;
#elif defined(ORVO_REFUSE_modeGivenAsNumber)
    generator.setSchemaPrefixMode(3);
    return true;
#else
    generator.setSchemaPrefixMode(SchemaPrefixMode::TemplateOtherSchemas);
    return generator.getSchemaPrefixMode() == SchemaPrefixMode::OtherSchemas;
#endif
}
