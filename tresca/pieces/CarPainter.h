#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

// Top-down car pictures in three body styles and a set of liveries. A picture shows the car centred,
// turned to a facing code (0 up the screen, rising clockwise in 15 degree steps).
namespace tresca::pieces {

enum class CarStyle { OpenWheel, SportsCar, StockCar };

struct Livery {
    QString name;
    QColor body;
    QColor trim;
    QColor accent;
};

struct CarSet {
    QString folder;  // the picture set's folder name under "Cars"
    CarStyle style;
    std::vector<Livery> liveries;
};

// The size of a race picture: about the car image box of the race window, so it is shown unscaled.
constexpr int kCarPictureWidth = 33;
constexpr int kCarPictureHeight = 37;

std::vector<CarSet> CarSets();
// A race picture with a transparent background.
QImage DrawCar(CarStyle style, const Livery& livery, int facing);
// The preview the car setup offers: the car large, facing right, on a light background.
QImage DrawCarPreview(CarStyle style, const Livery& livery);
// The plotter's marker: a car with a dot on the exact point it marks.
QImage DrawMarker(int facing);

}  // namespace tresca::pieces
