// A client library that lacks oexfet, for the driver's missing-entry-point message.
#include "dbi/oracle/oci7.h"

// clang-format off
extern "C" {

// Stands in for the client library with entry points that ignore their arguments and return 0, so
// no call does any work. C linkage keeps the names unmangled, so they can be looked up by name.
sword orlon(Lda_Def*, ub1*, text*, sword, text*, sword, sword) { return 0; }
sword ologof(Lda_Def*) { return 0; }
sword ocom(Lda_Def*) { return 0; }
sword orol(Lda_Def*) { return 0; }
sword ocon(Lda_Def*) { return 0; }
sword ocof(Lda_Def*) { return 0; }
sword obreak(Lda_Def*) { return 0; }
sword oerhms(Lda_Def*, sb2, text*, sword) { return 0; }
sword oopen(Cda_Def*, Lda_Def*, text*, sword, sword, text*, sword) { return 0; }
sword oclose(Cda_Def*) { return 0; }
sword ocan(Cda_Def*) { return 0; }
sword oparse(Cda_Def*, text*, sb4, sword, ub4) { return 0; }
sword odescr(Cda_Def*, sword, sb4*, sb2*, sb1*, sb4*, sb4*, sb2*, sb2*, sb2*) { return 0; }
sword odefin(Cda_Def*, sword, ub1*, sword, sword, sword, sb2*, text*, sword, sword, ub2*, ub2*) { return 0; }
sword oflng(Cda_Def*, sword, ub1*, sb4, sword, ub4*, sb4) { return 0; }
sword obndra(Cda_Def*, text*, sword, ub1*, sword, sword, sword, sb2*, ub2*, ub2*, ub4, ub4*, text*, sword, sword)
{
    return 0;
}
// oexfet must stay absent among these: once it is defined, the lookup succeeds and the driver has
// no missing entry point to report.
sword oexec(Cda_Def*) { return 0; }
sword ofen(Cda_Def*, sword) { return 0; }

}
// clang-format on
