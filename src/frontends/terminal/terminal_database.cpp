// The terminal database of libchafa (1.12, soname libchafa.so.0), opened at run time.
// Only the four functions below are taken; each pointer has the type of chafa's own
// declaration, so a signature that does not match does not compile. The library stays
// open once opened: GLib is not made to be unloaded.
#include "frontends/terminal/terminal_database.h"

#include <chafa.h>
#include <dlfcn.h>

#include "frontends/terminal/library_function.h"

namespace curvatel::terminal {
namespace {

struct ChafaTermDb {
  decltype(&::chafa_term_db_get_default) getDefault = nullptr;
  decltype(&::chafa_term_db_detect) detect = nullptr;
  decltype(&::chafa_term_info_have_seq) haveSeq = nullptr;
  decltype(&::chafa_term_info_unref) unref = nullptr;
};

// False where the library or one of its functions is missing.
bool OpenChafa(ChafaTermDb& db) {
  void* library = dlopen("libchafa.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  return TakeLibraryFunction(library, "chafa_term_db_get_default", db.getDefault) &&
         TakeLibraryFunction(library, "chafa_term_db_detect", db.detect) &&
         TakeLibraryFunction(library, "chafa_term_info_have_seq", db.haveSeq) &&
         TakeLibraryFunction(library, "chafa_term_info_unref", db.unref);
}

}  // namespace

const char* ImageProtocolName(ImageProtocol protocol) {
  switch (protocol) {
    case ImageProtocol::Sixel:
      return "sixel";
    case ImageProtocol::Kitty:
      return "kitty";
    case ImageProtocol::Iterm2:
      return "iterm2";
    case ImageProtocol::Symbols:
      break;
  }
  return "symbols";
}

ImageProtocol ProtocolFromEnvironment(const char* const* envp) {
  ChafaTermDb db;
  if (!OpenChafa(db)) return ImageProtocol::Symbols;
  ChafaTermInfo* info = db.detect(db.getDefault(), const_cast<gchar**>(envp));
  if (info == nullptr) return ImageProtocol::Symbols;
  ImageProtocol protocol = ImageProtocol::Symbols;
  if (db.haveSeq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    protocol = ImageProtocol::Kitty;
  } else if (db.haveSeq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    protocol = ImageProtocol::Iterm2;
  } else if (db.haveSeq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    protocol = ImageProtocol::Sixel;
  }
  db.unref(info);
  return protocol;
}

}  // namespace curvatel::terminal
