#include "cli/operand_checks.h"

#include <algorithm>

namespace norvane::cli {

namespace {

bool NamesStandardInput(const Arguments& arguments) {
  return std::ranges::find(arguments.inputs, std::string(kStandardStream)) !=
         arguments.inputs.end();
}

}  // namespace

std::string CheckFileOperands(const Arguments& a) {
  if (a.inputs.empty()) return "missing IN file";
  const bool standardInput = NamesStandardInput(a);
  if (standardInput && a.recursive) return "'-' (standard input) is not a folder";
  if (standardInput && a.inputs.size() > 1) return "'-' (standard input) must be the only IN";
  if (a.out && a.recursive) {
    return "option '--out' does not go with '--recursive'; each file goes to its default OUT";
  }
  if (a.out && a.inputs.size() > 1) {
    return "option '--out' takes a single IN; several INs go each to its default OUT";
  }
  return {};
}

std::string CheckRekeyOperands(const Arguments& a) {
  if (NamesStandardInput(a)) return "'-' (standard input) cannot be rekeyed in place";
  return CheckFileOperands(a);
}

std::string CheckMigrateOperands(const Arguments& a) {
  if (a.inputs.empty()) return "missing FILE";
  if (NamesStandardInput(a) || (a.out && *a.out == kStandardStream)) {
    return "migrate reads and writes files, not standard input or output";
  }
  if (a.out && a.inputs.size() > 1) {
    return "option '--out' takes a single FILE; several go each to its default OUT";
  }
  return {};
}

}  // namespace norvane::cli
