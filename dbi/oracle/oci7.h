// The OCI version 7 calls and the cursor data area, shared by the Oracle driver and the emulator.
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef int8_t sb1;
typedef uint8_t ub1;
typedef int16_t sb2;
typedef uint16_t ub2;
typedef int32_t sb4;
typedef uint32_t ub4;
typedef int sword;
typedef unsigned char text;

/// Bytes of a cursor data area (also the logon data area).
#define OCI7_CDA_SIZE 64
/// Bytes of a host data area as allocated on 64-bit systems.
#define OCI7_HDA_SIZE 512

/// Cursor data area. The driver reads rc, rpc and peo; the rest belongs to the library.
typedef struct Cda_Def {
    sb2 v2_rc; ///< version 2 return code
    ub2 ft;    ///< SQL function type of the parsed statement
    ub4 rpc;   ///< rows processed in the current execution (cumulative over fetches)
    ub2 peo;   ///< parse error offset in bytes of the SQL text, 0 when not located
    ub1 fc;    ///< function code of the last call
    ub1 rcs1;
    ub2 rc;  ///< Oracle error of the last call, 0 after success
    ub1 wrn; ///< warning flags
    ub1 rcs2;
    sword rcs3;
    ub1 rcs4[28];
    void* rcsp;
    ub1 rcs9[OCI7_CDA_SIZE - 48 - sizeof(void*)];
} Cda_Def;

/// The logon data area has the layout of a cursor data area.
typedef Cda_Def Lda_Def;

#ifdef __cplusplus
static_assert(sizeof(Cda_Def) == OCI7_CDA_SIZE, "cursor data area must have 64 bytes");
static_assert(offsetof(Cda_Def, rpc) == 4, "rpc at offset 4");
static_assert(offsetof(Cda_Def, peo) == 8, "peo at offset 8");
static_assert(offsetof(Cda_Def, rc) == 12, "rc at offset 12");
extern "C" {
#endif

sword orlon(Lda_Def* lda, ub1* hda, text* uid, sword uidl, text* pswd, sword pswdl, sword audit);
sword ologof(Lda_Def* lda);
sword ocom(Lda_Def* lda);
sword orol(Lda_Def* lda);
sword ocon(Lda_Def* lda);
sword ocof(Lda_Def* lda);
sword obreak(Lda_Def* lda);
sword oerhms(Lda_Def* lda, sb2 rcode, text* buf, sword bufsiz);
sword oopen(Cda_Def* cursor, Lda_Def* lda, text* dbn, sword dbnl, sword arsize, text* uid, sword uidl);
sword oclose(Cda_Def* cursor);
sword ocan(Cda_Def* cursor);
sword oparse(Cda_Def* cursor, text* sqlstm, sb4 sqllen, sword defflg, ub4 lngflg);
sword odescr(Cda_Def* cursor, sword pos, sb4* dbsize, sb2* dbtype, sb1* cbuf, sb4* cbufl, sb4* dsize, sb2* prec,
             sb2* scale, sb2* nullok);
sword odefin(Cda_Def* cursor, sword pos, ub1* buf, sword bufl, sword ftype, sword scale, sb2* indp, text* fmt,
             sword fmtl, sword fmtt, ub2* rlen, ub2* rcode);
sword oflng(Cda_Def* cursor, sword pos, ub1* buf, sb4 bufl, sword dtype, ub4* retl, sb4 offset);
sword obndra(Cda_Def* cursor, text* sqlvar, sword sqlvl, ub1* progv, sword progvl, sword ftype, sword scale, sb2* indp,
             ub2* alen, ub2* arcode, ub4 maxsiz, ub4* cursiz, text* fmt, sword fmtl, sword fmtt);
sword oexec(Cda_Def* cursor);
sword oexfet(Cda_Def* cursor, ub4 nrows, sword cancel, sword exact);
sword ofen(Cda_Def* cursor, sword nrows);

/// Pointer types of the calls, for resolving them at run time.
typedef sword (*OrlonFn)(Lda_Def*, ub1*, text*, sword, text*, sword, sword);
typedef sword (*LdaFn)(Lda_Def*);
typedef sword (*OerhmsFn)(Lda_Def*, sb2, text*, sword);
typedef sword (*OopenFn)(Cda_Def*, Lda_Def*, text*, sword, sword, text*, sword);
typedef sword (*CdaFn)(Cda_Def*);
typedef sword (*OparseFn)(Cda_Def*, text*, sb4, sword, ub4);
typedef sword (*OdescrFn)(Cda_Def*, sword, sb4*, sb2*, sb1*, sb4*, sb4*, sb2*, sb2*, sb2*);
typedef sword (*OdefinFn)(Cda_Def*, sword, ub1*, sword, sword, sword, sb2*, text*, sword, sword, ub2*, ub2*);
typedef sword (*OflngFn)(Cda_Def*, sword, ub1*, sb4, sword, ub4*, sb4);
typedef sword (*ObndraFn)(Cda_Def*, text*, sword, ub1*, sword, sword, sword, sb2*, ub2*, ub2*, ub4, ub4*, text*, sword,
                          sword);
typedef sword (*OexfetFn)(Cda_Def*, ub4, sword, sword);
typedef sword (*OfenFn)(Cda_Def*, sword);

#ifdef __cplusplus
}
#endif
