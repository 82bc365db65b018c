#pragma once

// The UNO names every LibreOffice test uses, declared once.

#include "office/libreoffice/Uno.h"

namespace lo = office::libreoffice;
namespace css = com::sun::star;
using lo::Any;
using lo::ous;
using lo::OUString;
using lo::qs;
using lo::Reference;
using lo::Sequence;
using lo::UNO_QUERY;
using lo::UNO_QUERY_THROW;
