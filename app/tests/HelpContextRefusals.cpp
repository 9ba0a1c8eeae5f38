// Compiled by the build's refusal checks, never linked: each ORVO_REFUSE_ case must not compile.
#include "app/HelpService.h"
#include "app/MessageService.h"
#include "app/UiException.h"
#include "foundation/HelpContexts.h"

using orvo::HelpContext;

bool contextUse(orvo::HelpService& help, orvo::MessageService& messages, HelpContext context)
{
#if defined(ORVO_REFUSE_contextComparedToNumber)
    // Would compile if a context converted to a number or a number to a context, so the build
    // fails here only while both conversions stay closed.
    return context == 28440;
#elif defined(ORVO_REFUSE_numberFromContext)
    const int number = context;
    return number != 0;
#elif defined(ORVO_REFUSE_contextFromNumber)
    // Needs an implicit conversion from int, which copy initialization would use if the
    // constructor allowed it.
    const HelpContext numbered = 20;
    return numbered == context;
#elif defined(ORVO_REFUSE_helpGivenNumber)
    help.showContext(28440);
    return true;
#elif defined(ORVO_REFUSE_messageGivenNumber)
    return messages.show(orvo::MessageType::Error, L"x", orvo::mbOK | orvo::mbHelp, 320) == orvo::mbOK;
#elif defined(ORVO_REFUSE_exceptionGivenNumber)
    throw orvo::UiException(L"x", 521);
#else
    // With no case selected this branch has to compile. It uses the same calls with named
    // contexts, which shows that the cases above are refused for their numbers and not for a wrong
    // include or signature.
    help.showContext(orvo::kHelpValidation);
    if (messages.show(orvo::MessageType::Error, L"x", orvo::mbOK | orvo::mbHelp, orvo::kHelpMapDifferentKinds) !=
        orvo::mbOK)
        throw orvo::UiException(L"x", orvo::kHelpFileCreate);
    return context == orvo::kHelpValidation && context.number() == 28440 && HelpContext().isNone();
#endif
}
