// PCTFREE, PCTUSED, INITRANS and MAXTRANS of a segment; null means not specified.
#pragma once

#include "foundation/bdt/NInteger.h"

namespace orvo::schema {

class BlockAttributes {
public:
    BlockAttributes() = default;
    /// Note the order, which differs from the getters'.
    BlockAttributes(const bdt::NInteger& iniTrans, const bdt::NInteger& maxTrans, const bdt::NInteger& pctFree,
                    const bdt::NInteger& pctUsed)
        : pctFree_(pctFree), pctUsed_(pctUsed), iniTrans_(iniTrans), maxTrans_(maxTrans)
    {
    }

    const bdt::NInteger& getPctFree() const { return pctFree_; }
    const bdt::NInteger& getPctUsed() const { return pctUsed_; }
    const bdt::NInteger& getIniTrans() const { return iniTrans_; }
    const bdt::NInteger& getMaxTrans() const { return maxTrans_; }
    void setPctFree(const bdt::NInteger& value) { pctFree_ = value; }
    void setPctUsed(const bdt::NInteger& value) { pctUsed_ = value; }
    void setIniTrans(const bdt::NInteger& value) { iniTrans_ = value; }
    void setMaxTrans(const bdt::NInteger& value) { maxTrans_ = value; }

    /// All four null: writers omit the whole block.
    bool isNull() const { return pctFree_.isNull() && pctUsed_.isNull() && iniTrans_.isNull() && maxTrans_.isNull(); }

private:
    bdt::NInteger pctFree_;
    bdt::NInteger pctUsed_;
    bdt::NInteger iniTrans_;
    bdt::NInteger maxTrans_;
};

} // namespace orvo::schema
