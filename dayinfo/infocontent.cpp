#include "dayinfo/infocontent.h"

namespace zorevik {

TInfoContent InfoContent;

}  // namespace zorevik
