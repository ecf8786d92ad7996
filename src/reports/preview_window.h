#pragma once

#include <QDialog>

#include <functional>

class Printing;
class QPrinter;
class QPrintPreviewWidget;

// The report engine's preview: the pages as they will print, with print, zoom, full screen
// and close, and nothing that would change the page design. Print asks for the printer through
// `printing`, as every other print does.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(QPrinter& printer, Printing& printing, const QString& title, std::function<void(QPrinter&)> render,
                  QWidget* parent = nullptr);

private:
    void print();
    void toggleFullScreen();

    QPrinter& m_printer;
    Printing& m_printing;
    std::function<void(QPrinter&)> m_render;
    QPrintPreviewWidget* m_pages = nullptr;
};
