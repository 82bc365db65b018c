#pragma once

// Data of the adapter's own for LibreOffice's paste and clipboard. Internal to the adapter.

#include <com/sun/star/datatransfer/UnsupportedFlavorException.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <cppuhelper/implbase1.hxx>
#include <vector>

#include "office/libreoffice/Uno.h"

namespace office::libreoffice {

// Data of the adapter's own in one or more flavours, for a paste or for the clipboard. On the
// clipboard it lives in this process: the run must take it off again before it ends.
class OwnData : public cppu::WeakImplHelper1<css::datatransfer::XTransferable> {
  public:
    OwnData() = default;
    OwnData(css::datatransfer::DataFlavor flavour, Any data) {
        add(std::move(flavour), std::move(data));
    }
    void add(css::datatransfer::DataFlavor flavour, Any data) {
        flavours_.push_back(std::move(flavour));
        data_.push_back(std::move(data));
    }
    Any SAL_CALL getTransferData(const css::datatransfer::DataFlavor& f) override {
        for (size_t i = 0; i < flavours_.size(); ++i)
            if (flavours_[i].MimeType == f.MimeType) return data_[i];
        throw css::datatransfer::UnsupportedFlavorException();
    }
    Sequence<css::datatransfer::DataFlavor> SAL_CALL getTransferDataFlavors() override {
        return Sequence<css::datatransfer::DataFlavor>(flavours_.data(),
                                                       static_cast<sal_Int32>(flavours_.size()));
    }
    sal_Bool SAL_CALL isDataFlavorSupported(const css::datatransfer::DataFlavor& f) override {
        for (const auto& mine : flavours_)
            if (mine.MimeType == f.MimeType) return true;
        return false;
    }

  private:
    std::vector<css::datatransfer::DataFlavor> flavours_;
    std::vector<Any> data_;
};

inline Sequence<sal_Int8> bytesFrom(const QByteArray& bytes) {
    return Sequence<sal_Int8>(reinterpret_cast<const sal_Int8*>(bytes.constData()),
                              static_cast<sal_Int32>(bytes.size()));
}

}  // namespace office::libreoffice
