/*
 * Exact, case-sensitive match against one key; other text, even empty, gives unknow.
 */
#include "sdk/Model/DNA/CategoryAppId.h"

#include "sdk/Manager/DNA/DNAParserConstant.h"

namespace vemo {

CategoryAppId getCategoryByName(std::string_view name) {
    return name == DNAParserConstant::kJSONCardKey ? CategoryAppId::card : CategoryAppId::unknow;
}

}  // namespace vemo
