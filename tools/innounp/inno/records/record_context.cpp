/*
 * Reads the fields most setup records share. The Windows version bounds become the script's
 * "win,nt" text, and the condition texts grow in number with the version.
 */
#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

namespace {

struct OneVersion {
  unsigned build, minor, major;
};

OneVersion ReadOne(ByteReader& r) {
  OneVersion v{};
  v.build = r.U16();
  v.minor = r.U8();
  v.major = r.U8();
  return v;
}

std::string Text(const OneVersion& v) {
  std::string text = std::to_string(v.major) + "." + std::to_string(v.minor);
  // A build of 0 is left out, so major 6, minor 1, build 0 gives "6.1".
  if (v.build) text += "." + std::to_string(v.build);
  return text;
}

std::string Pair(const OneVersion& win, const OneVersion& nt, unsigned servicePack) {
  std::string text = Text(win) + "," + Text(nt);
  // Only the high byte of the service-pack word is shown, so 0x0100 gives "sp1".
  if (servicePack) text += "sp" + std::to_string(servicePack >> 8);
  return text;
}

}  // namespace

WindowsVersions ReadWindowsVersions(ByteReader& r) {
  WindowsVersions versions;
  const OneVersion minWin = ReadOne(r), minNt = ReadOne(r);
  const unsigned minSp = r.U16();
  const OneVersion belowWin = ReadOne(r), belowNt = ReadOne(r);
  const unsigned belowSp = r.U16();
  auto zero = [](const OneVersion& v) { return !v.major && !v.minor && !v.build; };
  // An all-zero pair means the bound is unset and leaves its text empty. The service pack alone
  // does not count.
  if (!zero(minWin) || !zero(minNt)) versions.min = Pair(minWin, minNt, minSp);
  if (!zero(belowWin) || !zero(belowNt)) versions.onlyBelow = Pair(belowWin, belowNt, belowSp);
  return versions;
}

Conditions ReadConditions(ByteReader& r, const RecordContext& c) {
  Conditions k;
  k.components = c.Text(r);
  k.tasks = c.Text(r);
  // Languages comes from 4.0.1 and Check from 4.0.0, both after Tasks. AfterInstall and
  // BeforeInstall come from 4.1.0.
  if (c.version >= V(4, 0, 1)) k.languages = c.Text(r);
  if (c.version >= V(4, 0, 0)) k.check = c.Text(r);
  if (c.version >= V(4, 1, 0)) {
    k.afterInstall = c.Text(r);
    k.beforeInstall = c.Text(r);
  }
  return k;
}

}  // namespace tavrix::inno
